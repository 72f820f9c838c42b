#pragma once

#include "engine/component.h"

// The game's step order within a frame: the match controller first, then the player, the
// crowd's manager and the fighters, each seeing what those before it did this frame.
namespace hb::ExecutionOrder {
inline constexpr int GameManager = Game;
inline constexpr int Player = -300;
inline constexpr int FightManager = -200;
inline constexpr int Fighter = -100;
}  // namespace hb::ExecutionOrder
