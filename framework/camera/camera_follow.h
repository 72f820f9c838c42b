#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Transform;

// A third-person camera: it keeps `distance` behind the target and `height` above it, turning
// and rising towards the target's yaw and height with some lag. It follows in real time, so
// it keeps up with the target while the game runs slowed or stopped.
class CameraFollow : public Component {
public:
    Handle<Transform> target;
    Handle<Transform> targetLookAt;  // looked at instead of the target when set
    glm::vec3 offset{0.0f};
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;

protected:
    void LateUpdate() override;
};

// Eases its object towards the target's position plus an offset with a critically damped
// spring, so it settles without overshooting.
class SmoothFollow : public Component {
public:
    Handle<Transform> target;
    float smoothDampTime = 0.2f;
    glm::vec3 offset{0.0f};
    // Steps with the game's per-frame updates instead of after them: the engine's frames are
    // its fixed steps.
    bool useFixedUpdate = false;

protected:
    void Update() override {
        if (useFixedUpdate) Step();
    }
    void LateUpdate() override {
        if (!useFixedUpdate) Step();
    }

private:
    void Step();
    glm::vec3 smoothDampVelocity_{0.0f};
};

// The engine's damped spring towards a target (critically damped, the usual game form).
// `velocity` carries between calls; a smoothTime of zero or less jumps to the target.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime);

}  // namespace hb
