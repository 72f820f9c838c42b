// What --stats prints: the percentiles of each series it was given, and the start-up and
// memory figures only a window's run has, read from the system.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace hb {
namespace {

using std::chrono::milliseconds;

TEST(FrameStats, ReportsEachSeriesItWasGivenAndTheSystemsFigures) {
    FrameStats stats;
    for (int i = 1; i <= 100; ++i) stats.AddUpdate(milliseconds(i));
    const std::string headless = stats.Report(100);
    EXPECT_NE(headless.find("frames 100, update median 51.000 ms p99 99.000 ms"), std::string::npos)
        << headless;
    // Nothing was drawn: no render, frame or start-up figures.
    EXPECT_EQ(headless.find("render"), std::string::npos) << headless;
    EXPECT_EQ(headless.find("first interactive"), std::string::npos) << headless;
    EXPECT_NE(headless.find("peak RSS"), std::string::npos) << headless;

    for (int i = 0; i < 10; ++i) stats.AddRender(milliseconds(8));
    stats.AddFrame(milliseconds(10));
    stats.SetRenderScale(0.8f);
    stats.SetRenderScale(1.0f);
    stats.MarkStartUpStep("scene");
    stats.MarkStartUpStep("window");
    stats.MarkFirstInteractiveFrame();
    const std::string windowed = stats.Report(100);
    for (const char* part : {"drawn 10, render median 8.000 ms p99 8.000 ms",
                             "frame median 10.000 ms", "render scale 1.00 (lowest 0.80)",
                             "first interactive frame ", "ms after process start (scene ",
                             " ms, window ", " ms), peak RSS"}) {
        EXPECT_NE(windowed.find(part), std::string::npos) << part << " in " << windowed;
    }
}

TEST(FrameStats, ReadsTheProcessStartAndPeakMemoryFromTheSystem) {
    // The process has been running for some time and holds some memory; the readings are
    // negative only when the system could not be asked.
    EXPECT_GT(FrameStats::MillisecondsSinceProcessStart(), 0.0);
    EXPECT_GT(FrameStats::PeakResidentMiB(), 1.0);
}

}  // namespace
}  // namespace hb
