#pragma once

#include "engine/handle.h"
#include "framework/camera/scene_helpers.h"

namespace hb {

class ParticleSystem;

// Hides its own object once its particle system has stopped, so a one-shot effect can be
// shown again later instead of being made anew. (The name keeps the studio's spelling.)
class PaticleSystem_AutoOff : public MonoObjectGame {
public:
    Handle<ParticleSystem> particle;

protected:
    // Engine-driven: the game-loop hooks of the base are driven by no one here.
    void Update() override;
};

}  // namespace hb
