#include "app/frame_budget.h"

#include <gtest/gtest.h>

#include <vector>

namespace hb {
namespace {

constexpr double kStep = 1.0 / 60.0;

// What the window's loop does with the budget in one pass: the frames it runs, and whether it
// draws afterwards.
struct Pass {
    int frames = 0;
    bool draws = false;
};

Pass RunPass(FrameBudget& budget, double elapsed) {
    Pass pass;
    budget.AddRealTime(elapsed);
    while (budget.FrameDue()) {
        budget.FrameRan();
        ++pass.frames;
    }
    budget.EndOfFrames();
    pass.draws = budget.CanDraw();
    return pass;
}

// The loop's first pass comes almost at once after the start, long before a frame's worth of
// real time: it must still show a stepped scene, or none at all.
TEST(FrameBudget, NothingIsDrawnBeforeTheFirstFrame) {
    for (double firstElapsed : {0.0, 0.0004, kStep * 0.9}) {
        SCOPED_TRACE(firstElapsed);
        FrameBudget budget(kStep);
        EXPECT_FALSE(budget.CanDraw());
        const Pass first = RunPass(budget, firstElapsed);
        EXPECT_EQ(first.frames, 1);  // the first frame is due at once, so no pass is lost
        EXPECT_TRUE(first.draws);
    }
}

// Real time becomes whole frames; a stall is caught up at most a few frames a pass, and a
// backlog too long for that is given up rather than chased.
TEST(FrameBudget, RealTimeBecomesAFewFramesAPass) {
    struct Case {
        const char* name;
        std::vector<double> elapsed;  // after the first pass
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"steady", {kStep, kStep, kStep}, {1, 1, 1}},
        {"half steps add up", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
        {"a short stall is caught up", {kStep * 7, kStep}, {5, 3}},
        {"a long stall is given up", {2.0, kStep}, {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBudget budget(kStep);
        RunPass(budget, 0);
        std::vector<int> frames;
        for (double e : c.elapsed) frames.push_back(RunPass(budget, e).frames);
        EXPECT_EQ(frames, c.frames);
    }
}

}  // namespace
}  // namespace hb
