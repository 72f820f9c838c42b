#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class SceneObject;

// Sticks to a target at an offset. When the target is gone the follower either stays where
// it was (isDestroy set) or removes itself after TimeDestroy seconds, so effects attached to
// a destroyed object linger briefly and then clean up.
class Follow : public Component {
public:
    Handle<SceneObject> target;
    bool FollowRotation = false;
    glm::vec3 offset{0.0f};
    float TimeDestroy = 0.0f;
    bool isDestroy = false;

    void Destroy();

protected:
    void Update() override;

private:
    bool destroying_ = false;
};

// Holds its object's world rotation still whatever its parent does: a label over a fighter
// stays upright while the fighter turns.
class KeepRotation : public Component {
public:
    glm::quat beginRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat constRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isUseConst = false;

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace hb
