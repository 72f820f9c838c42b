#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace hb {

// Placement of a scene object relative to its parent, and the parent/children links.
// Every scene object has exactly one, created with it. World values are kept between reads
// and rebuilt only when a local value on the chain of parents, or the chain itself, has
// changed since, so they are always current however the local values were written.
class Transform final : public Component {
public:
    Transform() = default;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // Euler angles in degrees, applied Z, then X, then Y (yaw last), like most engines.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // SetPosition(position() + worldDelta) to the last bit, looking the parents over once.
    void Translate(const glm::vec3& worldDelta);
    // Turns so that forward points at the target, keeping up as near world up as it can.
    void LookAt(const glm::vec3& target);
    void Rotate(const glm::vec3& eulerDegrees);

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local
    // values are kept and the world placement follows the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    // The first direct or indirect child with that name, searched depth first.
    Transform* Find(std::string_view name) const;

private:
    friend class SceneObject;
    friend class Scene;
    void DetachFromParent();

    // Brings the kept world values up to date, parents first.
    void RefreshWorld() const;
    void InvalidateWorld() { worldValid_ = false; }

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // The local values are public fields, written directly all over the game, so the kept
    // world values remember the exact local values (and the parent's revision) they were
    // made from, and a read compares them instead of a setter marking the subtree dirty:
    // a parent's change reaches the children through its revision.
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::vec3 seenPosition_{0.0f};
    mutable glm::quat seenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 seenScale_{1.0f};
    mutable uint64_t seenParentRevision_ = 0;
    mutable uint64_t revision_ = 0;  // counts rebuilds of the world values
    // The inverse of world_ as of revision inverseRevision_ (0: none yet): every world
    // placement under a parent goes through it, and a parent rarely moves.
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable uint64_t inverseRevision_ = 0;
    mutable bool worldValid_ = false;
};

}  // namespace hb
