#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Fighter;

// A bubble that pops up over a fighter's head on the screen, grows in, holds and goes.
class Emoji : public Component {
public:
    Handle<Fighter> fighter;  // set when shown
    float animTime0 = 0;      // seconds of the grow-in
    float animTime1 = 0;      // seconds of the hold after it
    glm::vec2 offset{0.0f};   // screen pixels from the fighter's screen position

    // Starts the display; an emoji whose object is inactive is not shown.
    void Show();

private:
    Routine IShow();
    // Over the fighter on the screen; false when the fighter is gone.
    bool Place();
};

}  // namespace hb
