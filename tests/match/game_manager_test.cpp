/*
 * Drives a match through the MatchTest fixture and checks which phase, panels, map and theme each
 * step leads to. Build sets up a level and stage; taps then move the game manager from the start
 * panel, through a banner on boss stages, to the aim prompt and on to the throw. Waits are counted
 * in frames, sixty to the second.
 */
#include "match/game_manager.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "match/match_fixture.h"

namespace hb::test {
namespace {

TEST_F(MatchTest, FirstLaunchOpensInTheAimPromptWithoutTheStartPanel) {
    Build(1, 1);
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(Shown(gm->refs.startupPanel));
    EXPECT_TRUE(Shown(gm->refs.dragToAimPanel));
    EXPECT_TRUE(Shown(gm->refs.scoreboardPanel));
    EXPECT_EQ(CurrentMap(), "first0");
    EXPECT_FALSE(gm->opponentItemIndices.has_value());

    TapAt({540, 300});
    EXPECT_EQ(gm->phase, GameManager::kThrowing);
    EXPECT_FALSE(Shown(gm->refs.dragToAimPanel));
}

TEST_F(MatchTest, StartTapOnAButtonDoesNotStartTheStage) {
    Build(1, 2);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    EXPECT_TRUE(Shown(gm->refs.startupPanel));
    EXPECT_FALSE(Shown(gm->refs.scoreboardPanel));
    // The tap point is the middle of the panel's first child, so that child must stay a button and
    // must not cover (20, 20), where the second tap starts the stage.
    glm::vec2 button = gm->refs.startupPanel->transform()
                           .GetChild(0)
                           .gameObject()
                           .GetComponent<RectTransform>()
                           ->GetScreenRect()
                           .center();
    TapAt(button);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);

    TapAt({20, 20});
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(Shown(gm->refs.startupPanel));
    EXPECT_TRUE(Shown(gm->refs.opponentIDPanel));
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
    // Brings the wait to 65 frames, about 1.08 s, so the banner's second is over; 55 frames were
    // about 0.92 s.
    Frames(10);
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(gm->bossUIObj);
    EXPECT_TRUE(Shown(gm->refs.dragToAimPanel));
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
    // The normal maps expected here fit (level - 1) * 3 + stage - 2, wrapped at 29: level 3 stage
    // 1 gives 5, and level 11 stage 1 gives 29, which returns to normal0. Boss stages use up no
    // number.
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
    // The theme moves on by one each stage, boss stages included, and returns to 0 after 4, so
    // level 2 stage 2, the sixth stage, has theme 0 again.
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
    // The handle reads false once the map is destroyed, which lets the test see the old map still
    // there after 6 frames and gone by 18.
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
    // Set through a static call, the size would otherwise stay at the last case's 500x1100.
    Screen::Set(540, 960);
}

TEST_F(MatchTest, DebugStepBackFromTheFirstStageGoesToTheBoss) {
    Build(1, 1);
    Input::QueueKeyDown(KeyCode::A);
    Frames(1);
    Input::QueueKeyUp(KeyCode::A);
    // The level stays at 1, the lowest there is; the stage alone wraps from 1 to 4.
    EXPECT_EQ(GSystem::userData->level, 1);
    EXPECT_EQ(GSystem::userData->stage, 4);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    Frames(1);
    EXPECT_EQ(CurrentMap(), "boss");
}

}  // namespace
}  // namespace hb::test
