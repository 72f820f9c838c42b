/*
 * Lets a component reach its object and scene, pairs OnEnable with OnDisable as it is switched on
 * and off, and hands its routines to the scene's scheduler with itself as their owner. Invoke goes
 * through StartRoutine, so the same checks apply to it.
 */
#include "engine/component.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace hb {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_ || IsDestroyed()) return;
    enabled_ = enabled;
    // Set ahead of the inactive-object return, so the scene learns of the enabling even when no
    // callback runs now.
    if (enabled) owner_->scene().startsMayRun_ = true;
    if (!owner_->activeInHierarchy()) return;
    Scene::CallbackScope scope(owner_->scene());
    if (enabled && !onEnableCalled_) {
        // Recorded before the callback, so a SetEnabled(false) made inside OnEnable still finds it
        // set and runs OnDisable.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    if (IsDestroyed() || !owner_->activeInHierarchy()) {
        Log::Error("StartRoutine on '" + owner_->name +
                   "', which is inactive: activate the object before starting its routines");
        return {};  // the routine is destroyed unrun with `routine`
    }
    Scene::CallbackScope scope(owner_->scene());  // the first step runs now
    return owner_->scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_) owner_->scene().routines().StopOwned(handle, this);
}

void Component::StopAllRoutines() {
    if (owner_) owner_->scene().routines().StopAllOf(this);
}

namespace {

Routine InvokeAfter(std::function<void()> fn, float seconds) {
    // fn was taken by value, so it lives in the coroutine frame throughout the wait.
    co_await Seconds(seconds);
    fn();
}

}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(InvokeAfter(std::move(fn), seconds));
}

}  // namespace hb
