#include "services/analytics/do_on_main_thread.h"

#include <utility>

#include "engine/scene.h"

namespace hb {

void DoOnMainThread::QueueOnMainThread(Task task) {
    std::lock_guard lock(mutex_);
    tasks.push_back(std::move(task));
}

std::size_t DoOnMainThread::PendingTasks() {
    std::lock_guard lock(mutex_);
    return tasks.size();
}

void DoOnMainThread::ClearTasks() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks);
    }
    // The dropped tasks are destroyed here, outside the lock: what they hold may queue.
}

void DoOnMainThread::RunPending() {
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks.empty()) return;
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        if (task) task();
    }
}

void DoOnMainThread::Start() {
    // Only a root object can survive a scene load; a nested one goes with its parent.
    if (gameObject().transform().parent() == nullptr) {
        gameObject().scene().DontDestroyOnLoad(gameObject());
    }
}

}  // namespace hb
