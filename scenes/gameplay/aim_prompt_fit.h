#pragma once

namespace hb {

class SceneObject;

// Keeps the aim prompt's label off the player's ball. The prompt stands on the bottom edge,
// laid out for a tall screen, where the ball is drawn just above it; on a wide screen the
// camera shows the ball lower, right behind the label. Call once the panel holds its label.
void FitAimPrompt(SceneObject& aimPanel);

}  // namespace hb
