#pragma once

namespace hb {

class Scene;
struct GameplayTuning;

// The opponent at the far edge: a big green thrower facing the player, its throwing hand, and
// the container its thrown balls fly under.
void BuildOpponent(Scene& scene, const GameplayTuning& tuning);

}  // namespace hb
