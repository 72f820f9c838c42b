/*
 * Moves a factor towards 1 or 0 by frame time, hands it eased to OnUpdate, and disables the
 * component on arrival.
 */
#include "framework/tween/ui_tweener.h"

#include <algorithm>

#include "engine/time.h"

namespace hb {

void UITweener::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    SetEnabled(true);
}

void UITweener::Sample(float factor, bool isFinished) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(ease ? ease(f) : f, isFinished);
}

void UITweener::Update() {
    if (!playing_) return;
    // With duration 0.5, a 0.1 second frame steps by 0.2; zero or less finishes at once.
    const float step = duration > 0 ? Time::deltaTime() / duration : 1.0f;
    factor_ = std::clamp(factor_ + (forward_ ? step : -step), 0.0f, 1.0f);
    const bool finished = forward_ ? factor_ >= 1.0f : factor_ <= 0.0f;
    Sample(factor_, finished);
    if (finished) Stop();
}

}  // namespace hb
