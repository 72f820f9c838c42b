#pragma once

namespace hb::gfx {

// Registers the sprites every screen may name: analytic panels ("panel", "panel_lip",
// "pill", "shade") and painted icons ("circle", "ring", "coin", "bill", "key", "chest",
// "checkmark", "cross", "star", "hand", "arrow", "lock", "play", "gauge", "skull",
// "crown", "cup"). Ids the game registered first are left as they are.
void RegisterBuiltinSprites();

}  // namespace hb::gfx
