#pragma once

#include <functional>
#include <string>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace hb {

class SceneObject;
class Transform;
class Collider;

// Execution order of per-frame steps: lower runs first, creation order within equal values.
// The game orders its own components from Game up towards Default; engine and service parts
// that must see a frame before any of them (the UI's event routing, results handed over from
// other threads) take values below Game.
namespace ExecutionOrder {
inline constexpr int Game = -400;
inline constexpr int Default = 0;
}  // namespace ExecutionOrder

// A behaviour attached to a scene object. The scene calls the virtual steps at fixed
// moments of the frame (see Scene::Tick). Components are created only through
// SceneObject::AddComponent, which also runs Awake and OnEnable when the object is active.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    // A disabled component gets no per-frame steps; its object is unaffected.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A class without a step of its own reaches these defaults once, and they tell the scene
    // to stop calling it: the update lists keep only the components that do something.
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    virtual int ExecutionOrder() const { return ExecutionOrder::Default; }

    // Runs the routine at once up to its first wait, then resumes it from the scene's
    // routine steps. On an inactive object it logs an error and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls fn after `seconds` of game time, as a routine of this component.
    RoutineHandle Invoke(std::function<void()> fn, float seconds);

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineScheduler;

    SceneObject* owner_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, breaks ties in the execution order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool hasUpdate_ = true;        // until the default Update ran
    bool hasLateUpdate_ = true;
    int routineCount_ = 0;  // live routines, so stopping none costs nothing
};

}  // namespace hb
