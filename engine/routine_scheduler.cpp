#include "engine/routine_scheduler.h"

#include <string>

#include "engine/component.h"
#include "engine/fatal.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace hb {

RoutineScheduler::RoutineScheduler() {
    // Slot 0 is never handed out so that a zeroed handle means none.
    slots_.push_back(std::make_unique<RoutineSlot>());
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::CoHandle root = routine.Release();
    if (!root) return {};
    uint32_t index;
    if (!freeList_.empty()) {
        index = freeList_.back();
        freeList_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<RoutineSlot>());
    }
    RoutineSlot& slot = *slots_[index];
    slot.index = index;
    slot.root = root;
    slot.leaf = root;
    slot.owner = owner;
    slot.wait = WaitKind::None;
    slot.stopRequested = false;
    root.promise().slot = &slot;
    if (owner) ++owner->routineCount_;
    ++live_;
    RoutineHandle handle{index, slot.generation};
    // The first step runs at once, so a routine can set things up before the caller goes on.
    Resume(slot);
    return handle;
}

namespace {

std::string Describe(RoutineHandle handle) {
    return "routine " + std::to_string(handle.index) + " (generation " +
           std::to_string(handle.generation) + ")";
}

std::string OwnerName(const Component* owner) {
    return owner ? "'" + owner->gameObject().name + "'" : "none";
}

}  // namespace

RoutineSlot* RoutineScheduler::Find(RoutineHandle handle) const {
    if (handle.IsNull()) return nullptr;
#ifndef NDEBUG
    // Generations only grow, so an index or generation past this scheduler's was issued
    // elsewhere.
    if (handle.index >= slots_.size() || handle.generation > slots_[handle.index]->generation) {
        Fatal(Describe(handle) +
              " was never issued by this scene's scheduler: a handle kept from another scene "
              "(a scene load stops every routine; drop the handles with it) or a made-up one.");
    }
#endif
    if (handle.index >= slots_.size()) return nullptr;
    RoutineSlot* slot = slots_[handle.index].get();
    return (slot->root && slot->generation == handle.generation) ? slot : nullptr;
}

void RoutineScheduler::StopOwned(RoutineHandle handle, const Component* by) {
#ifndef NDEBUG
    if (const RoutineSlot* slot = Find(handle); slot && slot->owner != by) {
        Fatal("StopRoutine on " + OwnerName(by) + " of " + Describe(handle) + ", which " +
              OwnerName(slot->owner) +
              " owns: stop a routine through the component that started it.");
    }
#else
    (void)by;
#endif
    Stop(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle) != nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    RoutineSlot* slot = Find(handle);
    if (!slot) return;
    if (slot->running) {
        // Its own step (or one of its callees) asked: the frame is live on the stack, so it
        // is destroyed when the step suspends, before it could resume.
        slot->stopRequested = true;
        return;
    }
    Free(handle.index);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        if (slot.root && slot.owner == owner) Stop({i, slot.generation});
    }
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        if (slot.root) Stop({i, slot.generation});
    }
}

void RoutineScheduler::Free(uint32_t index) {
    RoutineSlot& slot = *slots_[index];
    Routine::CoHandle root = slot.root;
    if (slot.owner) --slot.owner->routineCount_;
    slot.root = {};
    slot.leaf = {};
    slot.owner = nullptr;
    slot.wait = WaitKind::None;
    slot.condition = nullptr;
    ++slot.generation;
    freeList_.push_back(index);
    --live_;
    // Destroying the root frame destroys any awaited children with it.
    root.destroy();
}

void RoutineScheduler::Resume(RoutineSlot& slot) {
    slot.wait = WaitKind::None;
    slot.running = true;
    ++depth_;
    slot.leaf.resume();
    --depth_;
    slot.running = false;
    if (slot.root.done() || slot.stopRequested) Free(slot.index);
}

void RoutineScheduler::ResumeTimed() {
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeAsDouble();
    // Slots appended during the pass start beyond the size read at each step and are
    // skipped by the frame check anyway: a wait begun this frame resumes next frame.
    for (size_t i = 1; i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        if (!slot.root || slot.running || slot.waitFrame >= frame) continue;
        bool due = false;
        switch (slot.wait) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::Seconds:
                due = now + Time::kEpsilon >= slot.wakeTime;
                break;
            case WaitKind::RealSeconds:
                due = real + Time::kEpsilon >= slot.wakeTime;
                break;
            case WaitKind::Until:
                due = slot.condition && slot.condition();
                break;
            case WaitKind::None:
            case WaitKind::EndOfFrame:
                break;
        }
        if (due) {
            slot.condition = nullptr;
            Resume(slot);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Arm first, so that a routine waiting for the end of frame again during this pass
    // waits for the next one.
    for (size_t i = 1; i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        slot.armed = slot.root && slot.wait == WaitKind::EndOfFrame;
    }
    for (size_t i = 1; i < slots_.size(); ++i) {
        RoutineSlot& slot = *slots_[i];
        if (slot.root && slot.armed && slot.wait == WaitKind::EndOfFrame && !slot.running) {
            slot.armed = false;
            Resume(slot);
        }
    }
}

}  // namespace hb
