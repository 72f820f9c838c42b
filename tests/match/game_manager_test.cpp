#include "match/game_manager.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "match/level_builder.h"
#include "match/map.h"
#include "match/record_fixture.h"
#include "match/theme_manager.h"

namespace hb::test {
namespace {

// A map template that names its copy after the template, so a test sees which was built.
Template NamedMap(const std::string& name) {
    Template t;
    t.name = name;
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
            themes->cameraColors[k] = {static_cast<uint8_t>(10 * k), 0, 0, 255};
        }

        gm = &Make("GameManager").AddComponent<GameManager>();
        Canvas& canvas = Canvas::Create("Canvas");
        auto panel = [&](const char* name) {
            RectTransform& rt = RectTransform::Create(name, &canvas.transform());
            return &rt.gameObject();
        };
        gm->startupPanel = panel("startupPanel");
        gm->dragToAimPanel = panel("dragToAimPanel");
        gm->scoreboardPanel = panel("scoreboardPanel");
        gm->opponentIDPanel = panel("opponentIDPanel");
        // A button in the corner of the start panel.
        RectTransform& play = RectTransform::Create("shopButton", &gm->startupPanel->transform());
        play.SetSizeDelta({200, 200});
        play.SetAnchoredPosition({300, 700});
        play.gameObject().AddComponent<Image>("panel");
        play.gameObject().AddComponent<Button>();
        gm->bossUITemplate = NamedMap("bossBanner");
        Frames(1);
    }

    bool Shown(const Handle<SceneObject>& o) { return o->activeSelf(); }
    std::string CurrentMap() { return builder->map->gameObject().name; }
    void TapAt(glm::vec2 p) {
        Input::QueuePress(p);
        Frames(1);
        Input::QueueRelease(p);
        Frames(1);
    }

    Camera* camera = nullptr;
    LevelBuilder* builder = nullptr;
    ThemeManager* themes = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(MatchTest, FirstLaunchOpensInTheAimPromptWithoutTheStartPanel) {
    Build(1, 1);
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(Shown(gm->startupPanel));
    EXPECT_TRUE(Shown(gm->dragToAimPanel));
    EXPECT_TRUE(Shown(gm->scoreboardPanel));
    EXPECT_EQ(CurrentMap(), "first0");
    EXPECT_FALSE(gm->opponentItemIndices.has_value());

    TapAt({540, 300});
    EXPECT_EQ(gm->phase, GameManager::kThrowing);
    EXPECT_FALSE(Shown(gm->dragToAimPanel));
}

TEST_F(MatchTest, StartTapOnAButtonDoesNotStartTheStage) {
    Build(1, 2);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    EXPECT_TRUE(Shown(gm->startupPanel));
    EXPECT_FALSE(Shown(gm->scoreboardPanel));
    glm::vec2 button = gm->startupPanel->transform()
                           .GetChild(0)
                           .gameObject()
                           .GetComponent<RectTransform>()
                           ->GetScreenRect()
                           .center();
    TapAt(button);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);

    TapAt({20, 20});
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(Shown(gm->startupPanel));
    EXPECT_TRUE(Shown(gm->opponentIDPanel));
}

TEST_F(MatchTest, BossStageShowsTheBannerForOneSecond) {
    Build(1, 4);
    EXPECT_EQ(CurrentMap(), "boss");
    TapAt({20, 20});
    EXPECT_EQ(gm->phase, GameManager::kBossIntro);
    ASSERT_TRUE(gm->bossUIObj);
    EXPECT_EQ(gm->bossUIObj->transform().parent(), &camera->transform());
    Frames(55);  // just under a second since the tap
    EXPECT_EQ(gm->phase, GameManager::kBossIntro);
    Frames(10);
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(gm->bossUIObj);
    EXPECT_TRUE(Shown(gm->dragToAimPanel));
    ASSERT_TRUE(gm->opponentItemIndices.has_value());
    EXPECT_EQ(*gm->opponentItemIndices, (std::array<int, 2>{6, 5}));
}

TEST_F(MatchTest, OpponentItemsFromTheSecondLevelOn) {
    Build(2, 1);
    TapAt({20, 20});
    ASSERT_TRUE(gm->opponentItemIndices.has_value());
    EXPECT_EQ(*gm->opponentItemIndices, (std::array<int, 2>{7, 7}));
}

TEST_F(MatchTest, MapChoice) {
    Build(1, 2, 29);
    struct Case {
        int level, stage;
        const char* map;
    };
    for (const Case& c : {Case{1, 1, "first0"}, Case{1, 2, "first1"}, Case{1, 3, "first2"},
                          Case{1, 4, "boss"}, Case{2, 1, "normal2"}, Case{2, 3, "normal4"},
                          Case{3, 1, "normal5"}, Case{7, 4, "boss"}, Case{11, 1, "normal0"}}) {
        const Template* t = builder->ChooseMapTemplate(c.level, c.stage);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, c.map) << "level " << c.level << " stage " << c.stage;
    }
}

TEST_F(MatchTest, ThemesFollowTheRunningStage) {
    struct Case {
        int level, stage, theme;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{1, 2, 1}, Case{1, 3, 2}, Case{1, 4, 3}, Case{2, 1, 4},
                          Case{2, 2, 0}}) {
        EXPECT_EQ(ThemeManager::ThemeIndex(c.level, c.stage), c.theme);
    }
    Build(2, 1);
    for (int k = 0; k < ThemeManager::kThemeCount; ++k) {
        EXPECT_EQ(themes->terrainObjs[k]->activeSelf(), k == 4) << k;
    }
    EXPECT_EQ(camera->backgroundColor, (Color32{40, 0, 0, 255}).ToColor());
}

TEST_F(MatchTest, ReplacedMapIsHiddenAtOnceAndDestroyedLater) {
    Build(1, 2);
    Handle<Map> old = builder->map;
    builder->BuildLevel(1, 3);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->gameObject().activeSelf());
    EXPECT_EQ(CurrentMap(), "first2");
    Frames(6);  // 0.1 s
    EXPECT_TRUE(old);
    Frames(12);
    EXPECT_FALSE(old);
}

TEST_F(MatchTest, FieldOfViewFollowsTheScreenShape) {
    Build(1, 2);
    struct Case {
        int w, h;
        float fov;
    };
    for (const Case& c :
         {Case{1000, 1337, 50}, Case{500, 1000, 50}, Case{1000, 1000, 58}, Case{500, 1100, 75}}) {
        Screen::Set(c.w, c.h);
        camera->fieldOfView = 50;
        gm->FitScreenSize();
        EXPECT_FLOAT_EQ(camera->fieldOfView, c.fov) << c.w << "x" << c.h;
    }
    Screen::Set(540, 960);
}

TEST_F(MatchTest, DebugStepBackFromTheFirstStageGoesToTheBoss) {
    Build(1, 1);
    Input::QueueKeyDown(KeyCode::A);
    Frames(1);
    Input::QueueKeyUp(KeyCode::A);
    EXPECT_EQ(GSystem::userData->level, 1);
    EXPECT_EQ(GSystem::userData->stage, 4);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    Frames(1);
    EXPECT_EQ(CurrentMap(), "boss");
}

}  // namespace
}  // namespace hb::test
