#pragma once

namespace hb {

class Scene;

// The "Shop" scene: the dressed preview fighter on a stage, the four item tabs with their
// grids, the random-purchase and video-money buttons, and the way back to the match.
void BuildShopScene(Scene& scene);

}  // namespace hb
