#pragma once

namespace hb {

class Scene;

// The "Shop" scene: for now a room with a way back to the match.
void BuildShopScene(Scene& scene);

}  // namespace hb
