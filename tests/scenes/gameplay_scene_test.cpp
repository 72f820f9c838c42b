/*
 * Loads the gameplay scene at given stages and checks that levels, interface and panels come out
 * whole. The tests read the current map through LevelBuilder and the phase and colliders through
 * GameManager, while UiNames and HasUi tell which interface elements can be found at that moment.
 * Stage 1 opens directly on the aim prompt and stage 2 on the start panel, so the two loads expect
 * different texts.
 */
#include "scenes/gameplay/gameplay_scene.h"

#include <gtest/gtest.h>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/scene_registry.h"
#include "engine/transform.h"
#include "engine/ui/ui_query.h"
#include "match/game_manager.h"
#include "progression/chestroom_manager.h"
#include "progression/rare_item_unlock.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

class GameplaySceneTest : public ScenesFixture {
protected:
    std::vector<std::string> UiNames() {
        std::vector<UiElementInfo> elements;
        CollectUiElements(elements);
        std::vector<std::string> names;
        for (const UiElementInfo& e : elements) names.push_back(e.name);
        return names;
    }
    // The list is collected again on each call, so the answer follows the scene as it changes
    // between frames.
    bool HasUi(const std::string& name) {
        std::vector<std::string> names = UiNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(GameplaySceneTest, FirstStageIsBuiltFromTheShippedContent) {
    // Must exist before the scene loads, or errors logged during the load would be missed.
    LogCapture log;
    LoadAt(1, 1);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    Map* map = LevelBuilder::Instance()->map.Get();
    ASSERT_NE(map, nullptr);
    EXPECT_GT(map->fightersTransf->childCount(), 0);
    // One collider for each box on the map; a difference means boxes were left out or some from
    // another map were kept.
    EXPECT_EQ(gm->boxColliders.size(), static_cast<size_t>(map->boxesTransf->childCount()));
    ASSERT_TRUE(gm->groundCollider);
    EXPECT_TRUE(gm->groundCollider->gameObject().CompareTag("Ground"));
    EXPECT_TRUE(HasUi("dragToAimText"));
    EXPECT_TRUE(HasUi("scoreboardPanel"));
    EXPECT_FALSE(HasUi("tapToPlayText"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameplaySceneTest, EveryStageOfTwoTournamentsBuilds) {
    LoadAt(1, 2);
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    EXPECT_TRUE(HasUi("tapToPlayText"));
    EXPECT_TRUE(HasUi("moneyText"));
    for (int level = 1; level <= 3; ++level) {
        for (int stage = 1; stage <= 4; ++stage) {
            // Three levels of four stages make twelve builds in the same scene, each replacing the
            // map before it.
            gm->PrepareLevel(level, stage);
            Frames(1);
            Map* map = LevelBuilder::Instance()->map.Get();
            ASSERT_NE(map, nullptr) << level << "-" << stage;
            EXPECT_EQ(map->fightersTransf->childCount() > 0, true);
            EXPECT_TRUE(gm->groundCollider);
        }
    }
    Frames(20);  // the replaced maps are gone
    std::vector<Map*> maps;
    scene->FindObjectsOfType(maps, true);
    // More than one map here would mean that a replaced one was never destroyed.
    EXPECT_EQ(maps.size(), 1u);
}

TEST_F(GameplaySceneTest, TheItemPanelIsDrawnOverTheChestRoom) {
    LoadAt(1, 4);
    const SceneObject* room = ChestroomManager::Instance()->chestroomPanel.Get();
    const SceneObject* item = RareItemUnlock::Instance()->rareItemUnlockPanel.Get();
    ASSERT_TRUE(room && item);
    // Sibling indices can be compared only under the same parent, so this has to hold before the
    // order is checked.
    ASSERT_EQ(room->transform().parent(), item->transform().parent());
    // Later siblings are drawn on top.
    EXPECT_GT(item->transform().GetSiblingIndex(), room->transform().GetSiblingIndex());
}

}  // namespace
}  // namespace hb::test
