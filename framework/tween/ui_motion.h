#pragma once

#include "engine/component.h"

namespace hb {

// Small looping or one-shot motions for interface decoration. They touch only their own
// object's transform, allocate nothing per frame, and never drive game rules: a rule that
// needs a motion to finish writes its own routine.

// Grows its object from nothing to full size with a slight overshoot each time it is shown.
class PopIn : public Component {
public:
    float duration = 0.35f;  // seconds

protected:
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

// Turns its object about the screen axis at a steady speed (degrees per second).
class Spin : public Component {
public:
    float speed = 30.0f;

protected:
    void Update() override;

private:
    float angle_ = 0;
};

// Breathes its object's scale around 1 by `amount` with `period` seconds per breath.
class Pulse : public Component {
public:
    float amount = 0.06f;
    float period = 1.0f;

protected:
    void OnEnable() override { elapsed_ = 0; }
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace hb
