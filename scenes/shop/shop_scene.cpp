#include "scenes/shop/shop_scene.h"

#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "framework/sound/sound_manager.h"
#include "match/g_system.h"
#include "scenes/gameplay/ui_build.h"

namespace hb {

void BuildShopScene(Scene& scene) {
    // GSystem and the sound manager live through loads; a shop opened first makes its own.
    if (!GSystem::Instance()) scene.CreateObject("GSystem").AddComponent<GSystem>();
    if (!SoundManager::Instance()) scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& cameraObj = scene.CreateObject("Main Camera");
    cameraObj.tag = "MainCamera";
    Camera& camera = cameraObj.AddComponent<Camera>();
    camera.backgroundColor = Color::FromBytes(92, 70, 160);

    Canvas& canvas = Canvas::Create("ShopCanvas");
    UiText("shopTitle", &canvas.transform(), {{0.5f, 1.0f}, {0, -160}, {900, 140}}, "SHOP", 110,
           Color::FromBytes(255, 210, 60));
    Button& back = UiButton("backButton", &canvas.transform(), {{0.5f, 0.0f}, {0, 240}, {520, 150}},
                            "Back", Color::FromBytes(64, 196, 96));
    SceneObject* root = &canvas.gameObject();
    Handle<SceneObject> owner(root);
    back.onClick.AddListener([owner] {
        SoundManager::Play_btnClick();
        if (owner) owner->scene().LoadScene("Gameplay1");
    });
}

}  // namespace hb
