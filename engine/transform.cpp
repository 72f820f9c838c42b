/*
 * Computes world placement from local values and edits the parent/children links. Reads that need
 * the parent first run RefreshWorld, which walks up to the root and rebuilds only what differs
 * from the remembered inputs. World setters convert their argument through the parent's inverse
 * and store only local values, so the next read picks the change up. Changing parent goes through
 * DetachFromParent, which drops the kept world values along with the link.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene.h"

namespace hb {

namespace {

// Bit for bit, so that -0 against 0 or a NaN counts as the change it is to the matrix.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::RefreshWorld() const {
    // The parent goes first because the test below compares its revision, which is current only
    // after its own refresh.
    if (parent_) parent_->RefreshWorld();
    if (worldValid_ && SameBits(seenPosition_, localPosition) &&
        SameBits(seenRotation_, localRotation) && SameBits(seenScale_, localScale) &&
        (!parent_ || seenParentRevision_ == parent_->revision_))
        return;
    // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0),
    // the unrotated local point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                      glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
    if (parent_) {
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation;
        // Multiplied per axis, ignoring rotation, so under a rotated, unevenly scaled parent this
        // only approximates the scale held in world_.
        worldScale_ = parent_->worldScale_ * localScale;
        seenParentRevision_ = parent_->revision_;
    } else {
        world_ = local;
        worldRotation_ = localRotation;
        worldScale_ = localScale;
    }
    seenPosition_ = localPosition;
    seenRotation_ = localRotation;
    seenScale_ = localScale;
    // Children compare this count with the one they last saw, so the bump is what makes them
    // rebuild on their next read.
    ++revision_;
    worldValid_ = true;
}

glm::mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    RefreshWorld();
    // After RefreshWorld the revision is at least 1, so the initial 0 never passes for a computed
    // inverse.
    if (inverseRevision_ != revision_) {
        inverseWorld_ = glm::inverse(world_);
        inverseRevision_ = revision_;
    }
    return inverseWorld_;
}

glm::vec3 Transform::position() const {
    // Needs only the parent's matrix, so a moving object can read its position without rebuilding
    // its own world values.
    if (!parent_) return localPosition;
    parent_->RefreshWorld();
    return glm::vec3(parent_->world_ * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::Translate(const glm::vec3& worldDelta) {
    if (!parent_) {
        localPosition = localPosition + worldDelta;
        return;
    }
    const glm::mat4 inverse = parent_->worldToLocalMatrix();  // brings world_ up to date too
    const glm::vec3 world =
        glm::vec3(parent_->world_ * glm::vec4(localPosition, 1.0f)) + worldDelta;
    localPosition = glm::vec3(inverse * glm::vec4(world, 1.0f));
}

glm::quat Transform::rotation() const {
    if (!parent_) return localRotation;
    parent_->RefreshWorld();
    return parent_->worldRotation_ * localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent * local, so the parent's inverse on the left leaves the local part.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

namespace {

glm::quat FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // Y (yaw) outermost, then X, then Z: the order that keeps yaw independent of tilt.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEuler(const glm::quat& q) {
    float x, y, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Moves negative angles into the positive turn: -90 becomes 270.
        if (d[i] < 0) d[i] += 360.0f;
    }
    return d;
}

}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = FromEuler(degrees);
}
glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEuler(degrees));
}
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    localRotation = localRotation * FromEuler(eulerDegrees);
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale;
    parent_->RefreshWorld();
    return parent_->worldScale_ * localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target) {
    glm::vec3 dir = target - position();
    // A squared length below 1e-12 means the target is within 1e-6 units; normalizing a zero
    // vector would give NaN, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Within about 0.8 degrees of vertical, world up is nearly parallel to dir and gives no stable
    // sideways axis, so +Z stands in.
    if (std::abs(glm::dot(dir, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH points +Z at dir, matching forward() = rotation * +Z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    // A later parent may sit at the old one's address with the same revision count.
    InvalidateWorld();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    // World values and the active state are read before the links change, since they depend on the
    // old parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        InvalidateWorld();
    }
    gameObject().RefreshActiveInHierarchy();
    // Reported only when the object becomes a root or stops being one; a move between two parents
    // leaves this out.
    if (wasRoot != (parent_ == nullptr)) gameObject().scene().OnRootChanged(gameObject(), !parent_);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. The floor avoids
        // dividing by zero when the parent is scaled to nothing.
        localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    // Comes last, once links and placement are final, with the earlier state to compare against.
    gameObject().OnHierarchyActiveChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: with three siblings two remain, so index 5 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_) {
        // Each child's whole subtree is searched before the next sibling, so a match deep under
        // the first child wins over a direct second child.
        if (child->gameObject().name == name) return child;
        if (Transform* found = child->Find(name)) return found;
    }
    return nullptr;
}

}  // namespace hb
