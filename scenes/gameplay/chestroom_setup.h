#pragma once

#include <array>

#include "engine/templates.h"

namespace hb {

class Scene;
struct GameplayTuning;

// The boss stage's boss template and the chest room that follows a boss win: the room
// manager, nine procedural chests in a 3 x 3 grid ahead of the camera on the chest layer,
// the best-reward and won-item previews, and the room's panel (money counter, keys, flying
// bills, "No, Thanks" / "Continue" and the three extra keys for a video). Needs the main
// camera and the match canvas, so it is built after the match controller.
void BuildBossStageAndChestroom(Scene& scene, const GameplayTuning& tuning);

// The three pooled bursts every chest plays as it opens ("OpenPS1" to "OpenPS3").
std::array<Template, 3> ChestBurstTemplates();

}  // namespace hb
