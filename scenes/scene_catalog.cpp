#include "scenes/scene_catalog.h"

#include "engine/scene.h"
#include "engine/scene_registry.h"
#include "engine/ui/event_system.h"
#include "framework/sound/sound_manager.h"
#include "match/g_system.h"

namespace hb {
namespace {

// The progress holder comes with every scene; the copy a reloaded scene brings reloads the
// stored record and then removes itself.
void AddSystem(Scene& scene) {
    scene.CreateObject("GSystem").AddComponent<GSystem>();
}

void BuildGameplay(Scene& scene) {
    AddSystem(scene);
}

}  // namespace

void RegisterScenes() {
    SceneRegistry::Register("Gameplay1", BuildGameplay);
}

}  // namespace hb
