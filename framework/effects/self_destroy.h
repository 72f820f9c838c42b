#pragma once

#include "engine/component.h"

namespace hb {

// Destroys its object `lifeTime` seconds after it is created (at once for 0 or less).
class SelfDestroy : public Component {
public:
    float lifeTime = 2.0f;

    // Destroys the object after `seconds` of game time.
    void selfDestroy(float seconds);
    void destroy();

protected:
    // Before the first frame rather than on creation, so that a lifeTime set on the new
    // component is the one used.
    void Start() override;
};

// Destroys its object when told, now or after a delay.
class TimerDestroy : public Component {
public:
    // After lifeTime seconds of game time when above 0, else at once.
    void DestroyIn(float lifeTime);
    void destroy();
};

}  // namespace hb
