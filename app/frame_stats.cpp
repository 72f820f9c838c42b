/*
 * Collects timing samples and start-up marks during a run and turns them into a one-line report.
 * Samples arrive through the inline adders in the header; sorting waits until Report, so recording
 * a frame stays cheap. Negative values stand for "not measured", and Report leaves those parts
 * out.
 */
#include "app/frame_stats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace hb {
namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void AppendMedianP99(std::string& out, const char* name, const std::vector<double>& v) {
    char buf[128];
    // snprintf returns the length the text needs and append copies that many characters, so the
    // text must stay shorter than the buffer. The same holds for the pieces Report formats.
    int n = std::snprintf(buf, sizeof buf, ", %s median %.3f ms p99 %.3f ms", name,
                          Percentile(v, 0.5), Percentile(v, 0.99));
    out.append(buf, static_cast<size_t>(n));
}

}  // namespace

void FrameStats::MarkFirstInteractiveFrame() {
    if (firstInteractiveMs_ < 0) firstInteractiveMs_ = MillisecondsSinceProcessStart();
}

void FrameStats::MarkStartUpStep(const char* step) {
    if (stepCount_ < static_cast<int>(std::size(steps_)))
        steps_[stepCount_++] = {step, MillisecondsSinceProcessStart()};
}

std::string FrameStats::Report(long frames) const {
    std::string out = "frames " + std::to_string(frames);
    AppendMedianP99(out, "update", update_);
    if (!render_.empty()) {
        out += ", drawn " + std::to_string(render_.size());
        AppendMedianP99(out, "render", render_);
        out += ", draw calls " + std::to_string(drawCalls_);
    }
    if (!frame_.empty()) AppendMedianP99(out, "frame", frame_);
    char buf[128];
    if (renderScale_ >= 0) {
        int n = std::snprintf(buf, sizeof buf, ", render scale %.2f (lowest %.2f)", renderScale_,
                              lowestRenderScale_);
        out.append(buf, static_cast<size_t>(n));
    }
    if (firstInteractiveMs_ >= 0) {
        int n =
            std::snprintf(buf, sizeof buf, ", first interactive frame %.0f ms after process start",
                          firstInteractiveMs_);
        out.append(buf, static_cast<size_t>(n));
        // Steps appear only once the first interactive frame is marked. The first opens the
        // bracket, which is closed below only if there was a step.
        for (int i = 0; i < stepCount_; ++i) {
            n = std::snprintf(buf, sizeof buf, "%s%s %.0f ms", i == 0 ? " (" : ", ", steps_[i].name,
                              steps_[i].ms);
            out.append(buf, static_cast<size_t>(n));
        }
        if (stepCount_ > 0) out += ")";
    }
    if (double peak = PeakResidentMiB(); peak >= 0) {
        int n = std::snprintf(buf, sizeof buf, ", peak RSS %.1f MB", peak);
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

double FrameStats::MillisecondsSinceProcessStart() {
#ifdef __linux__
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command
    // name (field 2) may hold spaces, so the fields are counted after its closing bracket.
    std::ifstream file("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last bracket is sought because the command name may itself contain one.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skips the bracket and the space after it, so the first word read is field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i != 22) continue;
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        timespec now{};
        if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
        // For example, 12345 ticks at 100 per second is 123.45 s after boot; if the clock now
        // reads 124.00 s, the process is 550 ms old.
        const double started = std::stod(field) / static_cast<double>(ticksPerSecond);
        const double sinceBoot = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
        return (sinceBoot - started) * 1000.0;
    }
#endif
    return -1.0;
}

double FrameStats::PeakResidentMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace hb
