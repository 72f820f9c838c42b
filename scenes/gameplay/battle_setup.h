#pragma once

namespace hb {

class Scene;
struct GameplayTuning;

// The crowd battle's part of the gameplay scene: the battle controller with its tuning,
// the fighter templates, the shared asset holder (bodies, items, side materials), the
// blow and cup particle effects and the emoji bubbles.
void BuildBattle(Scene& scene, const GameplayTuning& tuning);

}  // namespace hb
