#pragma once

namespace hb {

class Scene;

// Builds "Gameplay1": the managers, the camera and light, the five terrains, the map
// templates, and the match canvas with its panels.
void BuildGameplayScene(Scene& scene);

}  // namespace hb
