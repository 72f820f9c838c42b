#pragma once

namespace hb {

class Scene;
struct GameplayTuning;

// The gameplay scene's effect manager and its declared pools: the blow sparks and the two
// cup bursts of the battle controller, and the chest room's three opening bursts, with the
// starting copies that gameplay.json sets. Built after the battle and the chest room.
void BuildEffectManager(Scene& scene, const GameplayTuning& tuning);

}  // namespace hb
