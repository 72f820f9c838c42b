#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "framework/singletons/singleton_mono.h"

namespace hb {

// The one way from a worker thread back into the game: work queued here runs on the main
// thread, between frames' game steps, in the order it was queued. The analytics platform
// completes on its own threads, and nothing it hands back may touch the scene from there.
class DoOnMainThread : public SingletonMono<DoOnMainThread> {
public:
    using Task = std::function<void()>;

    // Safe from any thread. The task runs at the next drain, or in the running one when it
    // is queued by a task.
    static void QueueOnMainThread(Task task);

    static std::size_t PendingTasks();
    // Drops what is queued; for a run (or a test) that starts afresh.
    static void ClearTasks();

    // Runs every queued task, including those queued meanwhile. Tasks run outside the lock,
    // so a task may queue more.
    static void RunPending();

    // Runs before the game's managers, so what a completion changes is in place when they step.
    int ExecutionOrder() const override { return ExecutionOrder::Game - 60; }

protected:
    void Start() override;
    void Update() override { RunPending(); }

private:
    // The queue belongs to the class, not to the component: a worker may finish while no
    // scene is loaded, and its result must still be waiting when the next one is.
    static inline std::mutex mutex_;
    static inline std::deque<Task> tasks;
};

}  // namespace hb
