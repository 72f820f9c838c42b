#pragma once

#include "engine/templates.h"
#include "scenes/content/glow_burst.h"

namespace hb {

class Scene;
struct GameplayTuning;

// A template for the effect pools: a glow burst that waits to be played, with the pooled
// effect component that sends it back once its dots are gone.
Template PooledBurstTemplate(const GlowBurst& look);

// The gameplay scene's effect manager and its declared pools: the blow sparks and the two
// cup bursts of the battle controller, and the chest room's three opening bursts, with the
// starting copies that gameplay.json sets. Built after the battle and the chest room.
void BuildEffectManager(Scene& scene, const GameplayTuning& tuning);

}  // namespace hb
