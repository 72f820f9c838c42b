#include "scenes/scene_catalog.h"

#include "engine/scene.h"
#include "engine/scene_registry.h"

namespace hb {

void RegisterScenes() {
    // The gameplay scene fills in as its managers arrive; for now it is an empty stage.
    SceneRegistry::Register("Gameplay1", [](Scene&) {});
}

}  // namespace hb
