#pragma once

namespace hb {

class Scene;

// "RenderTest": a fixed little arena that shows everything the renderer draws (ground,
// boxes, fighters in several states, a particle burst, a panel with text and a button)
// and plays one sound. The window smoke test and the look reviews screenshot it.
void BuildRenderTestScene(Scene& scene);

}  // namespace hb
