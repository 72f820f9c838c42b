#include "app/frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace hb {
namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

std::string FrameStats::Report(long frames) const {
    char buf[256];
    int n = std::snprintf(buf, sizeof buf, "frames %ld, update median %.3f ms p99 %.3f ms", frames,
                          Percentile(update_, 0.5), Percentile(update_, 0.99));
    std::string out(buf, static_cast<size_t>(n));
    if (!render_.empty()) {
        n = std::snprintf(buf, sizeof buf, ", render median %.3f ms p99 %.3f ms, draw calls %d",
                          Percentile(render_, 0.5), Percentile(render_, 0.99), drawCalls_);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace hb
