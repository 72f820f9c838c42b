#pragma once

#include "scenes/shared/gameplay_tuning.h"

namespace hb {

class Scene;

// The crowd battle's part of the gameplay scene: the battle controller with its tuning,
// the fighter templates, the shared asset holder (bodies, items, side materials), the
// blow and cup particle effects and the emoji bubbles.
void BuildBattle(Scene& scene, const GameplayTuning& tuning);

// The shared asset holder and the stand-in fighter dressed in the player's look, built by
// whichever scene needs it first (it survives loads).
void BuildGlobalAssets(Scene& scene, const GameplayTuning::Battle& tuning);

}  // namespace hb
