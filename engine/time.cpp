/*
 * Advances a scaled and an unscaled clock together, so at time scale 0 game time stops while real
 * time and frames go on.
 */
#include "engine/time.h"

namespace hb {

void Time::Advance(double unscaledStep) {
    unscaledDeltaTime_ = unscaledStep;
    deltaTime_ = unscaledStep * timeScale_;
    time_ += deltaTime_;
    realTime_ += unscaledStep;
    ++frameCount_;
}

void Time::Reset() {
    time_ = deltaTime_ = unscaledDeltaTime_ = realTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

}  // namespace hb
