#include "framework/tween/ui_motion.h"

#include <cmath>

#include "engine/time.h"
#include "engine/transform.h"
#include "framework/tween/easing.h"

namespace hb {
namespace {

constexpr float kTwoPi = 6.28318531f;

void SetFlatScale(Transform& transform, float k) {
    transform.localScale = {k, k, 1.0f};
}

}  // namespace

void PopIn::OnEnable() {
    elapsed_ = 0;
    SetFlatScale(transform(), 0.0f);
}

void PopIn::Update() {
    if (elapsed_ >= duration) return;
    elapsed_ += Time::deltaTime();
    SetFlatScale(transform(), duration > 0 ? easing::OutBack(elapsed_ / duration) : 1.0f);
}

void Spin::Update() {
    // Kept here rather than read back from the rotation, which would round-trip through a
    // quaternion every frame.
    angle_ = std::fmod(angle_ + speed * Time::deltaTime(), 360.0f);
    transform().SetLocalEulerAngles({0.0f, 0.0f, angle_});
}

void Pulse::Update() {
    elapsed_ += Time::deltaTime();
    if (period <= 0) return;
    SetFlatScale(transform(), 1.0f + amount * std::sin(kTwoPi * elapsed_ / period));
}

}  // namespace hb
