#pragma once

namespace hb {

class Scene;
struct GameplayTuning;

// The player's thrower: three hand anchors in front of the camera and an aiming trail on
// each, whose particles fly like the ball so the trail shows where it will land.
void BuildPlayer(Scene& scene, const GameplayTuning& tuning);

}  // namespace hb
