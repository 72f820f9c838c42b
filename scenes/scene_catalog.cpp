/*
 * Ties each scene name to the function that builds it, so the engine's registry can find scenes by
 * name.
 */
#include "scenes/scene_catalog.h"

#include "engine/scene_registry.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/render_test_scene.h"
#include "scenes/shop/shop_scene.h"

namespace hb {

void RegisterScenes() {
    SceneRegistry::Register("Gameplay1", BuildGameplayScene);
    SceneRegistry::Register("RenderTest", BuildRenderTestScene);
    SceneRegistry::Register("Shop", BuildShopScene);
}

}  // namespace hb
