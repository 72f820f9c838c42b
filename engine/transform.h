#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace hb {

// Placement of a scene object relative to its parent, and the parent/children links.
// Every scene object has exactly one, created with it. World values are computed from
// the chain of parents on each read, so they are always current.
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

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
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

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace hb
