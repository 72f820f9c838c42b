#pragma once

namespace hb {

class Scene;

// The testers' debug panel on a canvas of its own that survives scene loads, with the
// hidden corner button that opens it; built once by whichever scene comes first.
void BuildDebugPanel(Scene& scene);

}  // namespace hb
