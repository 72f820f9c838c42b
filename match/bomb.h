#pragma once

#include "arena/color_code.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class MeshRenderer;
class ParticleSystem;

// A bomb of the map: splashes mark it with their colour; a second mark of the colour it
// already shows sets it off.
class Bomb : public Component {
public:
    ColorCode color = ColorCode::kGrey;  // the colour that last marked it; grey unmarked
    Handle<MeshRenderer> ms;
    Handle<ParticleSystem> idlePS0, idlePS1;

    // Marked by a splash of `color`: takes the colour, or bursts when it already shows it.
    // It bursts once; later marks are ignored.
    void GetColored(ColorCode color);

private:
    // Its object is only taken away at the frame's end, and more splashes of the same frame
    // (three power-up balls landing together) still reach it until then.
    bool exploded_ = false;
};

}  // namespace hb
