// The pause menu driven as a player and the autoplayer drive it, through the real executable.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

using PauseRun = ScriptedRunTest;

TEST_F(PauseRun, EscapeHoldsTheClockAndQuitEndsTheRunLikeTheQuitCommand) {
    GameRun run = RunGame(
        Args("frames 10\nkey escape\nframes 30\ndump\nclick pauseQuit\nframes 100\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the first dump: the quit ended the script before the second.
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["paused"], true);
    EXPECT_LE(dump["time"].get<double>(), 11.0 / 60.0 + 1e-6);
}

TEST_F(PauseRun, AClickOnTheSlidingCardWaitsForItToLand) {
    // The click comes the frame after Escape, while the card is still dropping in; the runner
    // waits for it and the click resumes. Game time stands still all the while.
    GameRun run = RunGame(Args("frames 10\nkey escape\nclick pauseResume\nframes 1\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_FALSE(dump.contains("paused"));
    EXPECT_NEAR(dump["time"].get<double>(), 12.0 / 60.0, 1e-6);  // 11 before, 1 after
    EXPECT_GT(dump["frame"].get<int>(), 30);
}

TEST_F(PauseRun, TheAutoplayerResumesAMenuLeftOpen) {
    GameRun run = RunGame(Args("frames 10\nkey escape\nframes 2\nbot on\nframes 120\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_FALSE(dump.contains("paused"));
    EXPECT_GT(dump["time"].get<double>(), 1.0);
}

}  // namespace
}  // namespace hb::test
