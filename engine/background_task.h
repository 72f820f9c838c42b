#pragma once

#include <functional>
#include <thread>

namespace hb {

// Work handed off the frame: on a thread of its own where the platform has threads, and on
// the main thread where it has not (the web build, whose page is not cross-origin isolated,
// so it has no shared memory for threads). There the work runs when the caller waits for it,
// which the game does at a fixed point of a later frame, so the frame that sees the result
// is the same on both. Work must therefore not wait for the main thread.
class BackgroundTask {
public:
    BackgroundTask() = default;
    // Waits for the work, as Join() does.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Starts `work`, after waiting for any earlier work of this task.
    void Start(std::function<void()> work);
    // Returns once the work has run; at once when none was started.
    void Join();
    // Started and not yet joined.
    bool Started() const;

private:
    std::thread thread_;
    std::function<void()> deferred_;  // without threads: the work, until Join runs it
};

}  // namespace hb
