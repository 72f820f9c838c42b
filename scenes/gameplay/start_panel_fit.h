#pragma once

namespace hb {

class SceneObject;

// Keeps the start panel's rows apart on a short (landscape) canvas: the rows hanging from
// the top and the rows standing on the bottom were laid out for a tall screen, and on a wide
// one they would meet. Call once the panel holds all its rows.
void FitStartPanel(SceneObject& startPanel);

}  // namespace hb
