/*
 * Moves objects after a target in two ways. CameraFollow eases yaw and height separately on
 * unscaled time, then rebuilds its position from them and turns to look. SmoothFollow passes its
 * position through SmoothDamp on scaled time, keeping the spring's velocity between steps. Both do
 * nothing while their target is null.
 */
#include "framework/camera/camera_follow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

// Interpolates between two angles in degrees along the shorter way round.
float LerpAngle(float from, float to, float t) {
    // The remainder keeps its sign and lies between -360 and 360, so one correction is enough.
    // From 350 to 10 the difference is -340, which becomes 20; at t = 0.5 the result is 360, not
    // wrapped back to 0.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void CameraFollow::LateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    // Real time: frame time over time scale, without dividing by a time scale of 0.
    const float k = Time::unscaledDeltaTime();
    Transform& self = transform();
    const float yaw = LerpAngle(self.eulerAngles().y, t->eulerAngles().y, rotationDamping * k);
    const float y = Lerp(self.position().y, t->position().y + height, heightDamping * k);
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    glm::vec3 position = t->position() + offset - turn * glm::vec3(0, 0, 1) * distance;
    // The eased height replaces the computed one, so only the x and z of offset count here.
    position.y = y;
    // The move comes before LookAt so that the view direction is taken from the new position.
    self.SetPosition(position);
    Transform* look = targetLookAt ? targetLookAt.Get() : t;
    self.LookAt(look->position());
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime) {
    if (smoothTime <= 0.0f) {
        velocity = glm::vec3(0.0f);
        return target;
    }
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 result = target + (change + temp) * decay;
    // Never pass the target: past it the spring would swing back.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

void SmoothFollow::Step() {
    Transform* t = target.Get();
    if (!t) return;
    transform().SetPosition(SmoothDamp(transform().position(), t->position() + offset,
                                       smoothDampVelocity_, smoothDampTime, Time::deltaTime()));
}

}  // namespace hb
