/*
 * Tracks whether an object is active and runs its components' Awake, OnEnable and OnDisable to
 * match. SetActive first refreshes the stored hierarchy flag down the subtree, then
 * ApplyActivation walks it again to run the steps. Attach runs them at once on an active object;
 * otherwise they wait for activation. Both paths share awoken_ and onEnableCalled_, so Awake runs
 * once and enables pair with disables.
 */
#include "engine/scene_object.h"

#include "engine/scene.h"

namespace hb {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    // Taken before the move below empties the unique_ptr; components_ then owns the transform.
    transform_ = transform.get();
    Attach(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // so is every object below
    activeInHierarchy_ = now;
    for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_ || IsDestroyed()) return;
    Scene::CallbackScope scope(*scene_);
    // Read before the refresh overwrites it. Under an inactive parent it is false before and
    // after, so no steps run.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    OnHierarchyActiveChanged(wasActive);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    Scene::CallbackScope scope(*scene_);
    if (activeInHierarchy()) {
        // Set before the call, so a SetActive made inside Awake cannot run Awake again through
        // ApplyActivation.
        c.awoken_ = true;
        c.Awake();
        // Awake may have disabled or destroyed the component or deactivated its object, so all
        // three are checked afresh.
        if (c.enabled_ && !c.IsDestroyed() && activeInHierarchy()) {
            c.onEnableCalled_ = true;
            c.OnEnable();
        }
    }
}

void SceneObject::OnHierarchyActiveChanged(bool wasActive) {
    bool nowActive = activeInHierarchy();
    if (nowActive == wasActive) return;
    if (nowActive) scene_->startsMayRun_ = true;
    ApplyActivation(nowActive);
}

void SceneObject::ApplyActivation(bool nowActive) {
    if (IsDestroyed()) return;
    // Index loops: a step may add components or children, which join in their own right.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.IsDestroyed()) continue;
        if (nowActive) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.onEnableCalled_ && activeInHierarchy()) {
                c.onEnableCalled_ = true;
                c.OnEnable();
            }
        } else {
            if (c.onEnableCalled_) {
                // Cleared first, so a nested deactivation does not call OnDisable twice.
                c.onEnableCalled_ = false;
                c.OnDisable();
            }
            // Hiding an object ends its routines, e.g. a ball's flight.
            c.StopAllRoutines();
        }
    }
    auto& children = transform_->children();
    for (size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = children[i]->gameObject();
        // A child that is inactive itself was inactive before and stays so.
        if (child.activeSelf_) child.ApplyActivation(nowActive);
    }
}

}  // namespace hb
