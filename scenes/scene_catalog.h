#pragma once

namespace hb {

// Registers the game's scenes ("Gameplay1", "Shop") with the engine's scene registry.
void RegisterScenes();

}  // namespace hb
