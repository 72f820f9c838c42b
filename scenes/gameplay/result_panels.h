#pragma once

namespace hb {

class GameManager;
class Scene;

// The end-of-match screens on the gameplay canvas: the victory, boss victory and loss panels
// with their shades, the rating request, and the rare item's progress and item panels. It
// creates UIManager and RareItemUnlock and wires the panels into their fields and into
// GameManager's, and reads the store settings (the package identifier of the rating link).
// Call after the match panels exist, so these panels draw over them.
void BuildResultPanels(Scene& scene, GameManager& manager);

}  // namespace hb
