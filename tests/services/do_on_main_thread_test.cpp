#include "services/analytics/do_on_main_thread.h"

#include <mutex>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "engine/alloc_counter.h"
#include "engine/background_task.h"
#include "engine/engine_fixture.h"

namespace hb::test {
namespace {

class DoOnMainThreadTest : public EngineTest {
protected:
    DoOnMainThreadTest() {
        DoOnMainThread::ClearTasks();
        Make("DoOnMainThread").AddComponent<DoOnMainThread>();
    }
    ~DoOnMainThreadTest() override { DoOnMainThread::ClearTasks(); }
};

// Workers only queue; every task runs at the next frame, on the main thread, each worker's
// tasks in the order it queued them.
TEST_F(DoOnMainThreadTest, WorkersTasksRunOnTheMainThreadInTheirOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // (worker, index), touched only on main
    std::vector<bool> onMain;
    constexpr int kEach = 50;
    auto queue = [&](int worker) {
        for (int i = 0; i < kEach; ++i) {
            DoOnMainThread::QueueOnMainThread([&, worker, i] {
                ran.emplace_back(worker, i);
                onMain.push_back(std::this_thread::get_id() == main);
            });
        }
    };
    BackgroundTask a, b;
    a.Start([&] { queue(0); });
    b.Start([&] { queue(1); });
    a.Join();
    b.Join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(DoOnMainThread::PendingTasks(), 2u * kEach);

    Frames(1);
    ASSERT_EQ(ran.size(), 2u * kEach);
    EXPECT_THAT(onMain, ::testing::Each(true));
    int next[2] = {0, 0};
    for (auto [worker, i] : ran) EXPECT_EQ(i, next[worker]++);
    EXPECT_EQ(DoOnMainThread::PendingTasks(), 0u);
}

// A task queues a follow-up (as a fetch's completion may): it runs in the same drain, and
// the queue's lock is not held while tasks run, or this would deadlock.
TEST_F(DoOnMainThreadTest, ATaskQueuedByATaskRunsInTheSameFrame) {
    std::vector<int> ran;
    DoOnMainThread::QueueOnMainThread([&] {
        ran.push_back(1);
        DoOnMainThread::QueueOnMainThread([&] { ran.push_back(2); });
    });
    Frames(1);
    EXPECT_THAT(ran, ::testing::ElementsAre(1, 2));
}

TEST_F(DoOnMainThreadTest, AnEmptyQueueCostsNoAllocation) {
    Frames(1);
    AllocationCounter counter;
    for (int i = 0; i < 100; ++i) DoOnMainThread::RunPending();
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace hb::test
