#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace hb {

// Frame times for --stats: CPU time of the update and of the render, per frame.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    FrameStats() {
        update_.reserve(1 << 16);
        render_.reserve(1 << 16);
    }
    void AddUpdate(Clock::duration d) { Add(update_, d); }
    void AddRender(Clock::duration d) { Add(render_, d); }
    void SetDrawCalls(int n) { drawCalls_ = n; }

    // "frames N, update median X ms p99 Y ms, render median ..., draw calls D".
    std::string Report(long frames) const;

private:
    static void Add(std::vector<double>& v, Clock::duration d) {
        // Keeps the first 65,536 samples: enough for the percentiles of a long run without
        // growing in a frame.
        if (v.size() < v.capacity())
            v.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    std::vector<double> update_, render_;
    int drawCalls_ = -1;
};

}  // namespace hb
