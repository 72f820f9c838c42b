/*
 * Sets up a small gameplay scene of managers, empty panels and named maps, in which tests can
 * drive a match. A derived test calls Build, which stores a record, creates the managers, wires
 * templates and panels into them, calls BeforeStart and runs one frame. From then on the test
 * works through the member pointers and the helpers below them.
 */
#pragma once

#include <string>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "arena/object_pool.h"
#include "battle/fight_manager.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "match/game_manager.h"
#include "match/opponent.h"
#include "match/player.h"
#include "match/record_fixture.h"
#include "match/theme_manager.h"

namespace hb::test {

// A map template that names its copy after the template, so a test sees which was built.
inline Template NamedMap(const std::string& name) {
    Template t;
    t.name = name;
    // The name is captured by value because the template keeps this function after NamedMap has
    // returned.
    t.build = [name](Transform* parent) -> SceneObject& {
        SceneObject& root = Scene::Current().CreateObject(name, parent);
        root.AddComponent<Map>();
        return root;
    };
    return t;
}

// The managers of the gameplay scene with stand-in panels and maps.
class MatchTest : public RecordTest {
protected:
    // The record is replaced by a new one, so only level and stage are chosen here. With
    // normalMaps at 0 the builder gets no normal templates.
    void Build(int level, int stage, int normalMaps = 3) {
        GSystem::userData.emplace();
        GSystem::userData->level = level;
        GSystem::userData->stage = stage;
        GSystem::SaveUserData();  // the scene's GSystem loads what is stored
        Make("GSystem").AddComponent<GSystem>();
        Make("EventSystem").AddComponent<EventSystem>();
        SceneObject& cam = Make("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();
        camera->fieldOfView = 50;

        SceneObject& world = Make("World");
        builder = &Make("LevelBuilder").AddComponent<LevelBuilder>();
        builder->worldTrans = &world.transform();
        for (int i = 0; i < 3; ++i)
            builder->firstLevelMapTemplates[i] = NamedMap("first" + std::to_string(i));
        builder->bossMapTemplate = NamedMap("boss");
        for (int i = 0; i < normalMaps; ++i)
            builder->normalMapTemplates.push_back(NamedMap("normal" + std::to_string(i)));

        themes = &Make("ThemeManager").AddComponent<ThemeManager>();
        for (int k = 0; k < ThemeManager::kThemeCount; ++k) {
            SceneObject& terrain = Make("terrain" + std::to_string(k));
            Make("Ground", &terrain.transform());
            themes->terrainObjs[k] = &terrain;
            // Themes differ in the red channel (0, 10, 20), so the colour tells which one is
            // active. A byte holds this up to k = 25; at 26, 260 would wrap to 4.
            themes->cameraColors[k] = {static_cast<uint8_t>(10 * k), 0, 0, 255};
        }

        pool = &Make("ObjectPool").AddComponent<ObjectPool>();
        player = &Make("Player").AddComponent<Player>();
        opponent = &Make("Opponent").AddComponent<Opponent>();
        fight = &Make("FightManager").AddComponent<FightManager>();
        gm = &Make("GameManager").AddComponent<GameManager>();
        Canvas& canvas = Canvas::Create("Canvas");
        auto panel = [&](const char* name) {
            RectTransform& rt = RectTransform::Create(name, &canvas.transform());
            return &rt.gameObject();
        };
        gm->refs.startupPanel = panel("startupPanel");
        gm->refs.dragToAimPanel = panel("dragToAimPanel");
        gm->refs.scoreboardPanel = panel("scoreboardPanel");
        gm->refs.opponentIDPanel = panel("opponentIDPanel");
        // A button in the corner of the start panel.
        RectTransform& play =
            RectTransform::Create("shopButton", &gm->refs.startupPanel->transform());
        play.SetSizeDelta({200, 200});
        play.SetAnchoredPosition({300, 700});
        play.gameObject().AddComponent<Image>("panel");
        play.gameObject().AddComponent<Button>();
        gm->refs.bossUITemplate = NamedMap("bossBanner");
        // References that Start must see have to be changed in this hook, since Build returns
        // after Start has run.
        BeforeStart();
        Frames(1);
    }

    // Extra set-up once every manager exists and before the first frame runs their Start.
    virtual void BeforeStart() {}

    // Reads the object's own flag, so a panel under a hidden parent still counts as shown.
    bool Shown(const Handle<SceneObject>& o) { return o->activeSelf(); }
    // Works because NamedMap puts the Map on the object it names; a map must already be built.
    std::string CurrentMap() { return builder->map->gameObject().name; }
    // Press and release get a frame each, so a tap advances the scene by two frames.
    void TapAt(glm::vec2 p) {
        Input::QueuePress(p);
        Frames(1);
        Input::QueueRelease(p);
        Frames(1);
    }

    // Null until Build has run, and not to be used after the scene is destroyed.
    Camera* camera = nullptr;
    LevelBuilder* builder = nullptr;
    ThemeManager* themes = nullptr;
    GameManager* gm = nullptr;
    ObjectPool* pool = nullptr;
    Player* player = nullptr;
    Opponent* opponent = nullptr;
    FightManager* fight = nullptr;
};

}  // namespace hb::test
