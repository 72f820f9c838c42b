/*
 * Shake raises the amplitude and the remaining time, and Update spends them: it flips a vertical
 * target around beginPos and moves the object a fraction of the way there each frame.
 */
#include "framework/camera/camera_shake_control.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

// Close enough to the shake's target to turn round.
constexpr float kArrived = 0.02f;

}  // namespace

void CameraShakeControl::Awake() {
    instance_ = this;
    beginPos = transform().localPosition;
}

void CameraShakeControl::Shake(float scale) {
    // Update can leave time slightly below zero; clearing that gives the new shake its full
    // length.
    if (time < 0) time = 0;
    richter = std::min(MaxRicher, richter + forceUnit * scale);
    time = std::max(0.1f, time + timeShake * scale);
}

void CameraShakeControl::Update() {
    // Debug shortcut for tuning the feel.
    if (Input::GetKeyDown(KeyCode::Q)) Shake(1.0f);
    Transform& t = transform();
    if (time > 0) {
        time -= Time::deltaTime();
        // An object at rest with a zero target already counts as arrived, so the first swing goes
        // up to +richter.
        if (glm::distance(t.localPosition, beginPos + targetTo) < kArrived) {
            targetTo.y = targetTo.y > 0 ? -richter : richter;
        }
    }
    // A zero target brings the object back to beginPos.
    if (time <= 0) targetTo = glm::vec3(0.0f);
    if (richter != 0) richter += (0.0f - richter) * 0.1f;
    if (stop) return;
    const glm::vec3 goal = beginPos + targetTo;
    if (t.localPosition != goal) {
        t.localPosition += (goal - t.localPosition) * std::clamp(speedCam, 0.0f, 1.0f);
    }
}

}  // namespace hb
