#include "engine/background_task.h"

#include <gmock/gmock.h>

#include <atomic>
#include <vector>

namespace hb {
namespace {

// Whether the work ran on a thread or waits for the join, it has run once Join returns, and a
// second Start does not begin before the first work is over.
TEST(BackgroundTask, WorkHasRunOnceJoinedAndRunsInStartOrder) {
    std::vector<int> ran;
    BackgroundTask task;
    EXPECT_FALSE(task.Started());
    task.Join();  // nothing started: returns at once

    task.Start([&] { ran.push_back(1); });
    EXPECT_TRUE(task.Started());
    task.Start([&] { ran.push_back(2); });
    task.Join();
    EXPECT_FALSE(task.Started());
    EXPECT_THAT(ran, ::testing::ElementsAre(1, 2));
}

TEST(BackgroundTask, DestroyingWaitsForTheWork) {
    std::atomic<int> ran{0};
    {
        BackgroundTask task;
        task.Start([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 1);
}

}  // namespace
}  // namespace hb
