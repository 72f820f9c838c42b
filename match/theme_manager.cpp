/*
 * Switches the scene to the theme of a given stage: it shows one terrain, points the match's
 * ground collider at it and sets the light, fog and sky colours from arrays that share the
 * terrain's index.
 */
#include "match/theme_manager.h"

#include "engine/int_math.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "match/game_manager.h"
#include "record/user_data.h"

namespace hb {

// The running stage number from 0 (four stages per level), taken round the five themes.
int ThemeManager::ThemeIndex(int level, int stage) {
    // Taking off 5 brings level 1, stage 1 to theme 0, so level 2, stage 1 gets theme 4 and level
    // 2, stage 2 wraps back to 0.
    return WrapIndex(UserData::Ordinal(level, stage) - 5, kThemeCount);
}

void ThemeManager::SetupTheme(int level, int stage) {
    for (const Handle<SceneObject>& terrain : terrainObjs) {
        if (terrain) terrain->SetActive(false);
    }
    const int k = ThemeIndex(level, stage);
    current_ = k;
    if (SceneObject* terrain = terrainObjs[k].Get()) {
        terrain->SetActive(true);
        const auto& children = terrain->transform().children();
        if (!children.empty() && GameManager::Instance()) {
            // With no child or no game manager, groundCollider keeps its earlier value.
            GameManager::Required().groundCollider =
                children.front()->gameObject().GetComponent<Collider>();
        }
    }
    RenderSettings::ambientLight = ambientColors[k].ToColor();
    RenderSettings::ambientIntensity = 0;
    RenderSettings::fogColor = fogColors[k].ToColor();
    if (Camera* camera = Camera::main()) camera->backgroundColor = cameraColors[k].ToColor();
}

}  // namespace hb
