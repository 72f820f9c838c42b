/*
 * Runs coroutine routines owned by a component and checks on which frame each step happens and
 * what ends a routine. Runner's routines write to its journal, often with the frame number, so a
 * test starts one, advances with Frames and compares the lines in order. StartRoutine runs the
 * first step at once, before any frame; later steps come from the scene's scheduler, where a
 * handle names the routine for StopRoutine and IsRunning.
 */
#include <gmock/gmock.h>

#include "engine/log.h"
#include "engine_fixture.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;

// A component whose routines write what they do into a journal.
struct Runner : Component {
    Journal j;
    RoutineHandle self;

    Routine Waits(double seconds) {
        j.Add("begin");
        co_await Seconds(seconds);
        j.Add("woke@" + std::to_string(Time::frameCount()));
    }
    Routine Ticker() {
        for (;;) {
            j.Add("tick@" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        co_await NextFrame();  // so that `self` holds the handle StartRoutine returned
        j.Add("before stop");
        // Stopping must not destroy the coroutine while it is executing: the next line still runs,
        // and the routine ends at its next wait.
        StopRoutine(self);
        j.Add("after stop, same step");
        co_await NextFrame();
        j.Add("resumed after stop");  // must never happen
    }
    Routine Child() {
        j.Add("child begin");
        co_await NextFrame();
        j.Add("child end");
    }
    Routine Parent() {
        j.Add("parent begin");
        // The child starts inside this step, and the parent continues in the same step in which
        // the child finishes.
        co_await Child();
        j.Add("parent end@" + std::to_string(Time::frameCount()));
    }
    Routine EndOfFrameTwice() {
        co_await EndOfFrame();
        j.Add("eof1@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        j.Add("eof2@" + std::to_string(Time::frameCount()));
    }
    Routine RealTime() {
        co_await RealSeconds(0.5);
        j.Add("real@" + std::to_string(Time::frameCount()));
    }
};

class RoutineTest : public EngineTest {
protected:
    // Initialised after the EngineTest base is constructed, so Make already needs a working scene
    // at that point, before any SetUp.
    Runner& runner = Make("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndSecondsWakesOnItsExactFrame) {
    runner.StartRoutine(runner.Waits(0.5));
    EXPECT_THAT(runner.j.lines, ElementsAre("begin"));
    // One frame more than needed, so that a wake one frame late would show as woke@31.
    Frames(31);
    // 0.5 s at 1/60 s is exactly frame 30, despite the rounding of summed frame steps.
    EXPECT_THAT(runner.j.lines, ElementsAre("begin", "woke@30"));
}

TEST_F(RoutineTest, StoppedMidWaitNeverResumes) {
    RoutineHandle h = runner.StartRoutine(runner.Waits(0.1));
    Frames(2);
    runner.StopRoutine(h);
    EXPECT_FALSE(scene->routines().IsRunning(h));
    // The wait would have ended on frame 6, so 20 more frames give a wrongly kept routine ample
    // time to show itself.
    Frames(20);
    EXPECT_THAT(runner.j.lines, ElementsAre("begin"));
    runner.StopRoutine(h);  // stopping a stopped routine is harmless
}

TEST_F(RoutineTest, StoppingInsideItsOwnStepIsSafe) {
    runner.self = runner.StartRoutine(runner.StopsItself());
    Frames(3);
    EXPECT_THAT(runner.j.lines, ElementsAre("before stop", "after stop, same step"));
    EXPECT_EQ(scene->routines().Count(), 0);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    runner.StartRoutine(runner.Ticker());
    Frames(2);
    runner.gameObject().SetActive(false);
    Frames(2);
    // Tick 0 comes from StartRoutine itself, ticks 1 and 2 from the two frames; the frames after
    // deactivation add nothing.
    EXPECT_THAT(runner.j.lines, ElementsAre("tick@0", "tick@1", "tick@2"));
    EXPECT_EQ(scene->routines().Count(), 0);

    runner.gameObject().SetActive(true);
    runner.StartRoutine(runner.Ticker());
    // The count is 1 and not 2: reactivating the object does not revive the routine that
    // deactivation ended.
    EXPECT_EQ(scene->routines().Count(), 1);
    scene->DestroyImmediate(runner.gameObject());
    EXPECT_EQ(scene->routines().Count(), 0);
    // `runner` is gone by now, so nothing here may touch it; the frames show that the scheduler no
    // longer does either.
    Frames(2);
}

TEST_F(RoutineTest, StartOnInactiveObjectLogsAndDoesNothing) {
    LogCapture log;
    runner.gameObject().SetActive(false);
    RoutineHandle h = runner.StartRoutine(runner.Ticker());
    EXPECT_TRUE(h.IsNull());
    // Not even the first step may run, or the journal would hold tick@0.
    EXPECT_TRUE(runner.j.lines.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, AwaitedChildRunsInlineAndHandsBack) {
    runner.StartRoutine(runner.Parent());
    EXPECT_THAT(runner.j.lines, ElementsAre("parent begin", "child begin"));
    Frames(1);
    EXPECT_THAT(runner.j.lines,
                ElementsAre("parent begin", "child begin", "child end", "parent end@1"));
    // The awaited child must leave nothing behind in the scheduler once the parent has finished.
    EXPECT_EQ(scene->routines().Count(), 0);
}

TEST_F(RoutineTest, StoppingAParentInsideAChildDestroysBoth) {
    RoutineHandle h = runner.StartRoutine(runner.Parent());
    // The handle names the parent, which is waiting on the child; stopping it must end the child's
    // pending wait too.
    runner.StopRoutine(h);
    Frames(3);
    EXPECT_THAT(runner.j.lines, ElementsAre("parent begin", "child begin"));
}

TEST_F(RoutineTest, EndOfFrameResumesThisFrameThenNext) {
    struct Starter : Component {
        Runner* r;
        bool done = false;
        void Update() override {
            // Started from Update, so the end of the same frame is still ahead and the first wait
            // ends on frame 1. The second wait begins during that pass and must not be resumed by
            // it again.
            if (!done) r->StartRoutine(r->EndOfFrameTwice());
            done = true;
        }
    };
    Make("starter").AddComponent<Starter>().r = &runner;
    Frames(3);
    EXPECT_THAT(runner.j.lines, ElementsAre("eof1@1", "eof2@2"));
}

TEST_F(RoutineTest, RealSecondsIgnoresTimeScaleAndSecondsHonoursIt) {
    Time::SetTimeScale(0);
    runner.StartRoutine(runner.RealTime());
    runner.StartRoutine(runner.Waits(0.1));
    Frames(40);
    // "begin" comes from Waits, whose 0.1 s never pass at scale 0. RealTime writes nothing until
    // 0.5 real seconds are over, on frame 30.
    EXPECT_THAT(runner.j.lines, ElementsAre("begin", "real@30"));
    // The scale is global, so it is put back for whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(RoutineTest, WaitUntilAndInvoke) {
    bool flag = false;
    int calls = 0;
    struct Holder {
        // Parameters are copied into the coroutine's frame and survive its waits, whereas a lambda
        // coroutine's captures live in the lambda object and would dangle once that is gone. The
        // two locals pointed to must still outlive the routine.
        static Routine Gate(bool* flag, int* calls) {
            co_await WaitUntil([flag] { return *flag; });
            ++*calls;
        }
    };
    runner.StartRoutine(Holder::Gate(&flag, &calls));
    runner.Invoke([&] { flag = true; }, 0.25f);
    Frames(14);
    EXPECT_FALSE(flag);
    Frames(1);  // frame 15: the delayed call fires during the routine step
    EXPECT_TRUE(flag);
    // A further frame, because the condition may have been tested before the delayed call within
    // frame 15's step.
    Frames(1);
    EXPECT_EQ(calls, 1);
}

// A handle stopped through the wrong scheduler or the wrong owner would quietly end a routine
// it does not name; debug builds stop with a message instead. A stale handle of this
// scheduler stays harmless (above).
TEST_F(RoutineTest, AMisusedRoutineHandleStopsDebugBuildsWithAMessage) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "death tests need child processes, which WebAssembly has not";
#elif defined(NDEBUG)
    GTEST_SKIP() << "the checks are in debug builds only";
#else
    RoutineHandle h = runner.StartRoutine(runner.Ticker());
    // A death test runs its statement in a child process, so the routine in this process keeps
    // running, as checked further down.
    EXPECT_DEATH(runner.StopRoutine(RoutineHandle{h.index + 1000, 1}),
                 "never issued by this scene's scheduler");
    // The slot exists, but this generation has not been handed out yet, which sets it apart from a
    // stale handle.
    EXPECT_DEATH(runner.StopRoutine(RoutineHandle{h.index, h.generation + 1}),
                 "never issued by this scene's scheduler");
    Runner& other = Make("other").AddComponent<Runner>();
    EXPECT_DEATH(other.StopRoutine(h), "StopRoutine on 'other' of routine .*'runner' owns");
    EXPECT_TRUE(scene->routines().IsRunning(h));
    runner.StopRoutine(h);
    EXPECT_FALSE(scene->routines().IsRunning(h));
#endif
}

}  // namespace
}  // namespace hb::test
