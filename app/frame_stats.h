#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace hb {

// Frame times for --stats: CPU time of the update and of the render per frame, the whole
// windowed frame (update, draw and swap), when the first interactive frame was shown, and
// the process's peak memory at the time of the report.
class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    FrameStats() {
        update_.reserve(1 << 16);
        render_.reserve(1 << 16);
        frame_.reserve(1 << 16);
    }
    void AddUpdate(Clock::duration d) { Add(update_, d); }
    void AddRender(Clock::duration d) { Add(render_, d); }
    void AddFrame(Clock::duration d) { Add(frame_, d); }
    void SetDrawCalls(int n) { drawCalls_ = n; }
    // The share of the window the 3D view was drawn at this frame.
    void SetRenderScale(float scale) {
        renderScale_ = scale;
        lowestRenderScale_ = lowestRenderScale_ < 0 ? scale : std::min(lowestRenderScale_, scale);
    }
    // The first frame the player can act on has been shown; only the first call counts.
    void MarkFirstInteractiveFrame();
    // A step of the start-up has ended (a string literal: it is kept, not copied), so the
    // report can say where the time to the first frame went. Steps past the eighth are
    // dropped.
    void MarkStartUpStep(const char* step);

    // "frames N, update median X ms p99 Y ms, drawn F, render median ..., draw calls D, frame ...,
    // render scale S (lowest L), first interactive frame T ms after process start (STEP T1 ms,
    // ...), peak RSS M MB".
    std::string Report(long frames) const;

    // Milliseconds since the process was created (by the system's record of it, so the
    // loading of the program and its libraries counts); negative where that is unknown.
    static double MillisecondsSinceProcessStart();
    // The process's peak resident memory so far, in MiB; negative where that is unknown.
    static double PeakResidentMiB();

private:
    static void Add(std::vector<double>& v, Clock::duration d) {
        // Keeps the first 65,536 samples: enough for the percentiles of a long run without
        // growing in a frame.
        if (v.size() < v.capacity())
            v.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    std::vector<double> update_, render_, frame_;
    int drawCalls_ = -1;
    double firstInteractiveMs_ = -1.0;
    struct StartUpStep {
        const char* name;
        double ms;
    };
    StartUpStep steps_[8] = {};
    int stepCount_ = 0;
    float renderScale_ = -1.0f, lowestRenderScale_ = -1.0f;
};

}  // namespace hb
