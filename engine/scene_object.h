#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace hb {

class Scene;

// A node of the scene: a name, a tag, a layer, an active flag, a transform and the
// components attached to it. The scene owns every scene object; create them with
// Scene::CreateObject or Instantiate, and remove them with Destroy.
class SceneObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~SceneObject() override;

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active: only such objects get per-frame steps.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Creates and attaches a component. On an object active in the hierarchy its Awake and
    // OnEnable run before this returns; Start runs at the next frame's start step.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        }
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : transform_->children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;

    SceneObject(Scene& scene, std::string objectName);
    void Attach(std::unique_ptr<Component> component);
    // Runs the enable or disable steps of the subtree after a change that may have turned
    // its activity in the hierarchy on or off.
    void OnHierarchyActiveChanged(bool wasActive);
    void ApplyActivation(bool nowActive);
    // Brings the kept activity in the hierarchy of this object and its subtree up to date
    // from the active flags and the parent links; runs before any enable or disable step,
    // so game code always reads the current value.
    void RefreshActiveInHierarchy();

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    // Kept, not walked up to the root on each read: it is asked several times per
    // component per frame.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;  // survives scene loads (roots only)
    size_t slot_ = 0;          // index in the scene's object list
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace hb
