#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine.h"

namespace hb {

class Component;

// The bookkeeping of one started routine. Slots live behind stable pointers because
// the coroutine frames of a routine and its children point back at them.
struct RoutineSlot {
    Routine::CoHandle root;
    Routine::CoHandle leaf;  // the innermost running child: what a resume continues
    Component* owner = nullptr;
    uint32_t index = 0;
    uint32_t generation = 1;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    uint64_t waitFrame = 0;  // frame on which the wait began
    bool armed = false;  // set when an end-of-frame pass begins; waits begun during it stay unarmed
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
};

// Owns every started routine of a scene and resumes them at the scene's routine steps.
// Resuming allocates nothing: waiting routines are scanned in place.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    // Stopping a finished or already stopped routine does nothing. A handle this scheduler
    // never issued (kept from another scene, or made up) stops debug builds with a message.
    void Stop(RoutineHandle handle);
    // As Stop, on behalf of a component: debug builds also refuse a live routine that
    // another component owns, which a handle copied to the wrong owner would quietly end.
    void StopOwned(RoutineHandle handle, const Component* by);
    void StopAllOf(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;

    // The frame's routine step: NextFrame, Seconds, RealSeconds and WaitUntil waits.
    void ResumeTimed();
    // The frame's end-of-frame step.
    void ResumeEndOfFrame();

    int Count() const { return live_; }
    // True while any routine's step is executing (objects destroyed then are freed later).
    bool InsideStep() const { return depth_ > 0; }

private:
    void Resume(RoutineSlot& slot);
    void Free(uint32_t index);
    RoutineSlot* Find(RoutineHandle handle) const;

    std::vector<std::unique_ptr<RoutineSlot>> slots_;
    std::vector<uint32_t> freeList_;
    int live_ = 0;
    int depth_ = 0;
};

}  // namespace hb
