/*
 * Passes control between coroutine frames and records each wait on the routine's slot. Awaiting a
 * child makes it the slot's leaf and runs it at once; when it finishes, its parent becomes the
 * leaf again and continues. The scheduler reads the recorded wait to decide when to resume that
 * leaf.
 */
#include "engine/routine.h"

#include <cstdlib>

#include "engine/log.h"
#include "engine/routine_scheduler.h"
#include "engine/time.h"

namespace hb {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        // A finished child hands control straight back to the routine that awaited it.
        if (p.slot) p.slot->leaf = p.parent;
        return p.parent;
    }
    // With no parent to continue, control returns to the scheduler's Resume, which finds the root
    // done and frees its slot.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine threw an exception; routines must not throw");
    std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(CoHandle parent) noexcept {
    RoutineSlot* slot = parent.promise().slot;
    child.promise().parent = parent;
    child.promise().slot = slot;
    if (slot) slot->leaf = child;
    return child;
}

namespace {

void BeginWait(RoutineSlot* slot, WaitKind kind, double amount) {
    if (!slot) return;
    slot->wait = kind;
    // ResumeTimed skips waits begun in the current frame, so one begun on frame 7 resumes on frame
    // 8 at the earliest.
    slot->waitFrame = Time::frameCount();
    slot->armed = false;
    switch (kind) {
        case WaitKind::Seconds:
            // At game time 2.0, Seconds(0.5) wakes at 2.5.
            slot->wakeTime = Time::timeAsDouble() + amount;
            break;
        case WaitKind::RealSeconds:
            slot->wakeTime = Time::realtimeAsDouble() + amount;
            break;
        default:
            slot->wakeTime = 0;
            break;
    }
}

}  // namespace

void WaitAwaiter::await_suspend(Routine::CoHandle h) const noexcept {
    BeginWait(h.promise().slot, kind, amount);
}

void UntilAwaiter::await_suspend(Routine::CoHandle h) noexcept {
    RoutineSlot* slot = h.promise().slot;
    BeginWait(slot, WaitKind::Until, 0);
    // Reached only when await_ready found the condition false; ResumeTimed then polls it from the
    // slot.
    if (slot) slot->condition = std::move(condition);
}

}  // namespace hb
