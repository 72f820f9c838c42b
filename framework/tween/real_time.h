#pragma once

#include "engine/time.h"

namespace hb {

// Clock readings that ignore the time scale, for interface motion that must run on while
// the game is paused or slowed.
class RealTime {
public:
    static float time() { return Time::realtimeSinceStartup(); }
    static float deltaTime() { return Time::unscaledDeltaTime(); }
};

}  // namespace hb
