#include "engine/background_task.h"

#include <utility>

namespace hb {
namespace {

// The one place that knows whether this build has threads: emscripten has them only when
// built with -pthread, which the web build is not.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

}  // namespace

BackgroundTask::~BackgroundTask() {
    Join();
}

void BackgroundTask::Start(std::function<void()> work) {
    Join();
    if constexpr (kHasThreads) {
        thread_ = std::thread(std::move(work));
    } else {
        deferred_ = std::move(work);
    }
}

void BackgroundTask::Join() {
    if (thread_.joinable()) thread_.join();
    if (deferred_) {
        // Moved out first, so work that starts this task again is not lost.
        std::function<void()> work = std::move(deferred_);
        deferred_ = nullptr;
        work();
    }
}

bool BackgroundTask::Started() const {
    return thread_.joinable() || static_cast<bool>(deferred_);
}

}  // namespace hb
