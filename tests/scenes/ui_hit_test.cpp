// Which presses the built interface takes and which it leaves to the game: the start tap,
// chest taps under a panel, and an audit of every image that catches presses.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/global_assets.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/scene_registry.h"
#include "engine/screen.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_query.h"
#include "match/game_manager.h"
#include "progression/chest.h"
#include "progression/chestroom_manager.h"
#include "progression/debug_canvas.h"
#include "scenes_fixture.h"

namespace hb::test {
namespace {

// The images meant to swallow every press that lands on them: the shades behind modal
// panels and the modal cards themselves.
const std::set<std::string> kDeliberateBlockers = {
    "victoryShade", "lossShade", "hatUnlockProgressShade", "ratingPanel",   "rareItemProgressPanel",
    "debugPanel",   "adVideo",   "adInterstitial",         "countryPicker", "countryCard",
};

class UiHitTest : public ScenesFixture {
protected:
    static std::string PathOf(const SceneObject& object) {
        std::string path = object.name;
        for (const Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        return path;
    }
    // Every image of the scene, shown or hidden, that would catch a press and is neither a
    // control nor a deliberate blocker; and the blockers that were found catching.
    void Audit(std::vector<std::string>& stray, std::set<std::string>& blockers) {
        std::vector<Image*> images;
        scene->FindObjectsOfType(images, true);
        for (const Image* image : images) {
            if (!image->raycastTarget) continue;
            const SceneObject& object = image->gameObject();
            if (object.GetComponent<Selectable>()) continue;
            if (kDeliberateBlockers.count(object.name)) {
                blockers.insert(object.name);
                continue;
            }
            stray.push_back(PathOf(object));
        }
    }
};

TEST_F(UiHitTest, TheStartTapOnThePromptOrTheArenaStartsALaterStage) {
    const char* const kTargets[] = {"tapToPlay", "tapToPlayText", "versusCard", "moneyGroup",
                                    "progressNode1"};
    for (const char* target : kTargets) {
        LoadAt(1, 2);
        GameManager& gm = *GameManager::Instance();
        ASSERT_EQ(gm.phase, GameManager::kStartPanel);
        TapAt(CentreOf(target));
        EXPECT_EQ(gm.phase, GameManager::kAimPrompt) << target;
    }
    // Over the whole screen, a press is a control's or the game's: no dead patch.
    LoadAt(1, 2);
    GameManager& gm = *GameManager::Instance();
    constexpr int kColumns = 20, kRows = 40;
    int dead = 0;
    std::set<std::string> takers;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const glm::vec2 p{(static_cast<float>(column) + 0.5f) * Screen::width() / kColumns,
                              (static_cast<float>(row) + 0.5f) * Screen::height() / kRows};
            if (EventSystem::SelectableAt(p) || !EventSystem::IsPointerOverUIObject(p)) continue;
            ++dead;
            takers.insert(PathOf(EventSystem::RaycastTopmost(p)->gameObject()));
        }
    }
    EXPECT_EQ(dead, 0) << "of " << kColumns * kRows << " points; taken by "
                       << ::testing::PrintToString(takers);
    // A tap on a control of the panel is the control's, not the start.
    TapAt(CentreOf("playernameInputField"));
    EXPECT_EQ(gm.phase, GameManager::kStartPanel);
}

TEST_F(UiHitTest, OnlyControlsAndDeliberateBlockersCatchPresses) {
    std::vector<std::string> stray;
    std::set<std::string> blockers;
    LoadAt(1, 2);
    // The pieces made on demand: the boss banner and the emoji bubbles.
    GameManager& gm = *GameManager::Instance();
    Instantiate(gm.refs.bossUITemplate, nullptr);
    for (const Template& emoji : GlobalAssets::Instance()->emojis)
        Instantiate(emoji, gm.refs.canvas.Get());
    Frames(1);
    Audit(stray, blockers);
    ASSERT_TRUE(scene->LoadScene("Shop"));
    Frames(2);
    Audit(stray, blockers);
    std::string list;
    for (const std::string& path : stray) list += "\n  " + path;
    EXPECT_TRUE(stray.empty()) << stray.size()
                               << " images catch presses meant for the game:" << list;
    // The blockers are still there, still blocking.
    EXPECT_EQ(blockers, kDeliberateBlockers);
}

TEST_F(UiHitTest, AChestUnderAPanelDoesNotOpenButABareOneDoes) {
    LoadAt(1, 4);
    GameManager& gm = *GameManager::Instance();
    gm.HideStartPanels();
    gm.EnterChestroom();
    Frames(60);  // the chests have appeared
    ChestroomManager& room = *ChestroomManager::Instance();
    ASSERT_EQ(room.KeysLeft(), ChestroomManager::kKeysPerVisit);
    Camera* camera = Camera::main();
    // The room's own panel leaves every chest bare.
    for (int i = 0; i < ChestroomManager::kChestCount; ++i) {
        const glm::vec3 p = camera->WorldToScreenPoint(room.chests[i]->transform().position());
        EXPECT_FALSE(EventSystem::IsPointerOverUIObject({p.x, p.y})) << "chest " << i;
    }
    DebugCanvas::Instance()->ShowDebugUI();
    // A chest lying under a debug button whose click leaves money and the room alone
    // (winning or losing does nothing once the match is over).
    const std::set<std::string> harmless = {"debugWin", "debugLose"};
    int covered = -1;
    glm::vec2 at{0.0f};
    for (int i = 0; i < ChestroomManager::kChestCount && covered < 0; ++i) {
        const glm::vec3 p = camera->WorldToScreenPoint(room.chests[i]->transform().position());
        const Selectable* control = EventSystem::SelectableAt({p.x, p.y});
        if (control && harmless.count(control->gameObject().name)) {
            covered = i;
            at = {p.x, p.y};
        }
    }
    ASSERT_GE(covered, 0) << "no chest lies under the debug panel's win or lose button";
    const int money = GSystem::userData->Money();
    TapAt(at);
    Frames(60);
    EXPECT_EQ(room.KeysLeft(), ChestroomManager::kKeysPerVisit);
    EXPECT_FALSE(room.IsUnlocked(covered));
    EXPECT_EQ(GSystem::userData->Money(), money);

    DebugCanvas::Instance()->HideDebugUI();
    TapAt(at);
    Frames(60);
    EXPECT_EQ(room.KeysLeft(), ChestroomManager::kKeysPerVisit - 1);
    EXPECT_TRUE(room.IsUnlocked(covered));
}

}  // namespace
}  // namespace hb::test
