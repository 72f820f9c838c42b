// The testers' debug panel over the real scenes: how it opens, and what each button does.
#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/scene_registry.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/game_manager.h"
#include "match/record_fixture.h"
#include "progression/debug_canvas.h"
#include "progression/shop_manager.h"
#include "scenes/scene_catalog.h"

namespace hb::test {
namespace {

// Loads a real scene by name and keeps its DebugCanvas in debug, so a test must call Load before
// it uses PanelShown or debug.
class DebugPanelTest : public RecordTest {
protected:
    DebugPanelTest() {
        Resources::SetRoots({HB_TEST_ASSETS});
        RegisterScenes();
    }
    ~DebugPanelTest() override {
        // The scene goes first, while the resource roots and the registered scenes it was built
        // from are still in place.
        scene.reset();
        Resources::SetRoots({});
        SceneRegistry::Clear();
    }
    void Load(const char* name = "Gameplay1") {
        ASSERT_TRUE(scene->LoadScene(name));
        Frames(2);
        debug = DebugCanvas::Instance();
        ASSERT_NE(debug, nullptr);
    }
    // Invokes the handler directly, so the object need not be visible or reachable by a tap. That
    // lets the tests press panel buttons without regard to layout.
    void Click(const char* name) {
        SceneObject* object = scene->Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Button>()->onClick.Invoke();
    }
    bool PanelShown() { return debug->debugUIPanel->activeSelf(); }
    // Parses what is in the store, not GSystem::userData, so a check on the result proves that the
    // change was saved. If nothing can be parsed the test is marked failed and goes on with
    // default data.
    UserData Stored() {
        std::optional<UserData> saved = UserData::FromJSonString(store.GetString("UserData"));
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(UserData{});
    }

    DebugCanvas* debug = nullptr;
};

TEST_F(DebugPanelTest, FiveQuickTapsOnTheCornerOpenThePanelAndSlowOnesDoNot) {
    Load();
    EXPECT_FALSE(PanelShown());
    for (int i = 0; i < 4; ++i) {
        Click("debugCorner");
        Frames(10);
    }
    Frames(70);  // more than a second after the fourth tap: the count starts again
    Click("debugCorner");
    EXPECT_FALSE(PanelShown());
    // The late tap above counts as the first of a new run, and these four, ten frames apart, make
    // it five.
    for (int i = 0; i < 4; ++i) {
        Frames(10);
        Click("debugCorner");
    }
    EXPECT_TRUE(PanelShown());
    Click("debugClose");
    EXPECT_FALSE(PanelShown());
}

TEST_F(DebugPanelTest, WinAndLoseEndTheMatchAtOnceOnlyBeforeTheResult) {
    Load();
    GameManager& gm = *GameManager::Instance();
    // The phases are compared by order: any phase up to kFight still counts as before the result.
    ASSERT_LE(gm.phase, GameManager::kFight);
    debug->WinMatch();
    Frames(3);
    EXPECT_EQ(gm.phase, GameManager::kResult);
    EXPECT_EQ(Stored().stage, 2);
    // On the result screens it does nothing more.
    debug->WinMatch();
    // Had either call been accepted, the stored stage or the phase would move on; a second win
    // would make the stage 3.
    debug->LoseMatch();
    Frames(3);
    EXPECT_EQ(Stored().stage, 2);

    // Moves from stage 2 to stage 3 and back to a phase before the result, so the loss below can
    // take effect.
    debug->NextMatch();
    Frames(2);
    EXPECT_EQ(Stored().stage, 3);
    ASSERT_LE(gm.phase, GameManager::kFight);
    debug->LoseMatch();
    Frames(3);
    EXPECT_EQ(gm.phase, GameManager::kResult);
    // A loss keeps the player on stage 3 and records that stage as failed.
    EXPECT_EQ(Stored().stage, 3);
    EXPECT_EQ(Stored().failedStage, 3);
}

TEST_F(DebugPanelTest, MoneyAdsAndTheInterfaceSwitch) {
    Load();
    debug->ShowDebugUI();
    GameManager& gm = *GameManager::Instance();
    // Read before the click, so the test holds for whatever amount the player starts with.
    const int before = GSystem::userData->Money();
    Click("debugMoney");
    EXPECT_EQ(Stored().Money(), before + DebugCanvas::kMoney);
    EXPECT_EQ(gm.refs.moneyText->text, std::to_string(before + DebugCanvas::kMoney));

    EXPECT_EQ(debug->adsToggleText->text, "Turn off ads");
    Click("debugAds");
    EXPECT_FALSE(Stored().isPlayAds);
    EXPECT_EQ(debug->adsToggleText->text, "Turn on ads");
    Click("debugAds");
    EXPECT_TRUE(Stored().isPlayAds);
    EXPECT_EQ(debug->adsToggleText->text, "Turn off ads");

    Click("debugUiOff");
    EXPECT_FALSE(gm.refs.canvas->gameObject().activeSelf());
    // The same button brings the interface back, so the handler must work while the game's canvas
    // is off.
    Click("debugUiOff");
    EXPECT_TRUE(gm.refs.canvas->gameObject().activeSelf());
}

TEST_F(DebugPanelTest, EveryItemUnlockedLeavesTheShopNothingToSell) {
    Load("Shop");
    debug->ShowDebugUI();
    Click("debugItems");
    const UserData saved = Stored();
    EXPECT_EQ(saved.unlockedItemCounts, UserData::itemCounts);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<int, 4>{15, 16, 5, 5}), saved.boughtItemCounts);
    EXPECT_EQ((ItemPair{0, 0}), saved.rareItem);
    EXPECT_EQ(saved.rareItemProgress, 0);
    for (int slot = 0; slot < 4; ++slot) {
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i)
            EXPECT_EQ(*saved.ItemCell(slot, i), 1) << slot << " " << i;
    }
    ShopManager& shop = *ShopManager::Instance();
    for (int tab = 0; tab < 4; ++tab) {
        shop.ChangeShop(tab);
        // With every item of the tab bought, the random purchase has nothing left to draw from, so
        // its button must be hidden.
        EXPECT_FALSE(shop.buyRandomBtnObj->activeSelf()) << tab;
        EXPECT_EQ(shop.Cell(tab, 1)->GetComponent<Image>()->sprite, shop.Icon(tab, 1));
    }
}

}  // namespace
}  // namespace hb::test
