#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/coroutine.h"

namespace hb {

struct RoutineSlot;

// A timed sequence written as a C++20 coroutine:
//
//     Routine Beacon::IBlink() {
//         co_await Seconds(0.5f);
//         while (lit) { Toggle(); co_await NextFrame(); }
//     }
//
// A Routine does nothing until a component starts it (Component::StartRoutine), which runs
// it at once up to its first wait. A routine may co_await another Routine, which then runs
// inline and hands control back when it finishes. Routines are either waiting, running or
// gone: stopping one destroys its frame, and it never resumes.
class Routine {
public:
    struct promise_type {
        RoutineSlot* slot = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(CoHandle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to the scheduler, which owns it from then on.
    CoHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a step of the awaiting one.
    struct ChildAwaiter {
        CoHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

private:
    CoHandle handle_;
};

// Identifies a started routine; reads as stopped once the routine is gone.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

// Waits. Each suspends the routine and records on its slot when it should resume.
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoHandle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes on the next frame's routine step.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame};
}
// Resumes after this frame's late updates (or the next frame's, when awaited there).
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
// Resumes on the first frame whose game time has reached now + seconds.
inline WaitAwaiter Seconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// Like Seconds, but in unscaled real time: it runs on while the time scale is 0.
inline WaitAwaiter RealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}

struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::CoHandle h) noexcept;
    void await_resume() const noexcept {}
};
// Resumes on the first routine step at which the condition holds (checked once per frame).
inline UntilAwaiter WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

}  // namespace hb
