// The chest room: prizes, keys, the video's three extra keys, the item chest and the exit.
#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/scene_registry.h"
#include "engine/ui/text.h"
#include "match/match_fixture.h"
#include "progression/chest.h"
#include "progression/chestroom_manager.h"
#include "progression/rare_item_unlock.h"
#include "services/ads_fixture.h"

namespace hb::test {
namespace {

// Plays whole visits to a room of nine chests, assembled by hand and driven by taps, direct calls
// and counted frames. Build runs BeforeStart, which wires the advertising, the item panel, the
// manager and the chests; EnterChestroom then sets out the prizes, and opening a chest spends a
// key and credits its prize to the record in GSystem::userData. The tests read the outcome from
// the manager's state, that record and the visibility of scene objects. A visit has to be entered
// before a chest is tapped, and frames must pass between two openings because of the cool-down.
class ChestroomTest : public MatchTest {
protected:
    // Runs again for each Build, so a test that replaces its scene gets fresh values in ads, rare
    // and room. The earlier pointers lead into the destroyed scene.
    void BeforeStart() override {
        ads = &Make("AdService").AddComponent<ScriptedAdService>();
        attribution = &Make("Attribution").AddComponent<RecordedAttribution>();
        BuildAdvertising(*scene, *ads, *attribution, {});
        camera->transform().SetPosition({0, 0, 0});

        rare = &Make("RareItemUnlock").AddComponent<RareItemUnlock>();
        rare->rareItemUnlockPanel = &Make("rareItemUnlockPanel");
        rare->claimBtnObj = &Make("claimBtn");
        rare->claimAfterAdsBtnObj = &Make("claimAfterAdsBtn");
        rare->laterBtnObj = &Make("laterBtn");
        rare->rareItemUnlockPanel->SetActive(false);

        room = &Make("ChestroomManager").AddComponent<ChestroomManager>();
        // The 40 frames that TapChest waits after a tap are enough to outlast this cool-down; two
        // openings without frames between them are not.
        room->openCD = 0.5f;
        room->chestroomPanel = &Make("chestroomPanel");
        room->moneyText = &Make("money").AddComponent<Text>("");
        room->keysLeftText = &Make("keysLeft").AddComponent<Text>("");
        room->get3KeysBtnObj = &Make("get3Keys");
        room->continueBtnObj = &Make("continue");
        Make("continueLabel", &room->continueBtnObj->transform()).AddComponent<Text>("");
        room->keysParentObj = &Make("keys");
        for (auto& key : room->keyObjs) key = &Make("key", &room->keysParentObj->transform());
        room->flyingMoneyTransf0 = &Make("bills").transform();
        for (int n = 0; n < 9; ++n) Make("bill", room->flyingMoneyTransf0.Get());
        room->flyingMoneyTransf1 = &Make("counter").transform();
        // The best-reward lists and the chest lists are indexed by the same item number, the
        // second half of a prize. 19 and 23 are also the unlocked counts at which no hat or skin
        // is left to offer.
        room->bestRewardHatsTransf = &List("bestHats", 19);
        room->bestRewardSkinsTransf = &List("bestSkins", 23);
        room->chestHatsTransf = &List("chestHats", 20);
        room->chestSkinsTransf = &List("chestSkins", 24);
        auto controller = std::make_shared<AnimatorController>("chest");
        controller->AddState("Idle", 1.0f);
        controller->AddState("Pick", 0.4f, false);
        for (int i = 0; i < 9; ++i) {
            SceneObject& o = Make("chest" + std::to_string(i));
            o.layer = 8;
            // Places the chests row by row: chest 0 at (-2, 2), chest 4 at (0, 0) and chest 8 at
            // (2, -2). Boxes 1.5 wide on a pitch of 2 leave gaps of 0.5, so a tap on one centre
            // stays clear of the neighbours.
            o.transform().SetPosition({2.0f * static_cast<float>(i % 3 - 1),
                                       2.0f * static_cast<float>(1 - i / 3), 10.0f});
            o.AddComponent<BoxCollider>().size = glm::vec3(1.5f);
            Chest& chest = o.AddComponent<Chest>();
            chest.index = i;
            chest.anim = &Make("closed", &o.transform()).AddComponent<Animator>(controller);
            chest.moneyObj = &Make("label");
            chest.moneyText = &chest.moneyObj->AddComponent<Text>("");
            chest.moneyObj->SetActive(false);
            room->chests[static_cast<size_t>(i)] = &chest;
        }
    }
    // The children start inactive, so a child found active later was switched on by the room and
    // not by the set-up.
    Transform& List(const std::string& name, int children) {
        Transform& list = Make(name).transform();
        for (int i = 0; i < children; ++i) Make(name + std::to_string(i), &list).SetActive(false);
        return list;
    }
    void Enter(int level = 3) {
        // Build has to come first, because it creates the record and, through BeforeStart, the
        // room used below.
        Build(level, 1);
        GSystem::userData->money = 1000;
        room->EnterChestroom();
        // The tests skip the match that would lead here, so the phase is set by hand before taps
        // are sent through the match controller.
        gm->phase = GameManager::kChestroom;
        Frames(40);  // the chests have appeared
    }
    // A chest opened through the match controller's tap, then its cool-down waited out.
    void TapChest(int i) {
        const glm::vec3 p = camera->WorldToScreenPoint(room->chests[i]->transform().position());
        TapAt({p.x, p.y});
        Frames(40);
    }
    // Compares kind and number together and returns the lowest matching chest, or -1. Some money
    // prizes occur twice, such as {0, 70}, so only the best reward identifies one chest.
    int ChestHolding(ItemPair prize) {
        auto it = std::find(room->prizeData.begin(), room->prizeData.end(), prize);
        return it == room->prizeData.end() ? -1 : static_cast<int>(it - room->prizeData.begin());
    }
    // Skips opened chests, so calling it again after each opening walks through the money chests
    // in index order.
    int FirstMoneyChest() {
        for (int i = 0; i < 9; ++i) {
            if (room->prizeData[i][0] == 0 && !room->IsUnlocked(i)) return i;
        }
        return -1;
    }
    std::string KeysLabel() { return room->keysLeftText->text; }
    bool Shown(const Handle<SceneObject>& o) { return o->activeSelf(); }
    bool LabelShown() { return room->keysLeftText->gameObject().activeSelf(); }
    std::string ContinueLabel() {
        return room->continueBtnObj->transform()
            .GetChild(0)
            .gameObject()
            .GetComponent<Text>()
            ->text;
    }
    // Counts the key pictures still visible, which lets a test compare the display with the
    // manager's own KeysLeft.
    int Keys() {
        return static_cast<int>(std::count_if(room->keyObjs.begin(), room->keyObjs.end(),
                                              [](const auto& k) { return k->activeSelf(); }));
    }

    ScriptedAdService* ads = nullptr;
    RecordedAttribution* attribution = nullptr;
    RareItemUnlock* rare = nullptr;
    ChestroomManager* room = nullptr;
};

TEST_F(ChestroomTest, PrizesAreTheFixedMoneyAndOneBestReward) {
    Enter();
    std::vector<int> money;
    int items = 0;
    for (const ItemPair& p : room->prizeData) {
        if (p[0] == 0) money.push_back(p[1]);
        if (p[0] == 2 || p[0] == 3) ++items;
    }
    // Sorting makes the check independent of which chest holds which amount. Eight amounts and one
    // item account for the nine chests.
    std::sort(money.begin(), money.end());
    EXPECT_EQ(money, (std::vector<int>{20, 30, 50, 70, 70, 100, 100, 300}));
    ASSERT_EQ(items, 1);
    EXPECT_EQ(room->prizeData[ChestHolding(room->rarePrizeData)], room->rarePrizeData);
    const Handle<Transform>& list =
        room->rarePrizeData[0] == 2 ? room->bestRewardHatsTransf : room->bestRewardSkinsTransf;
    EXPECT_TRUE(list->GetChild(room->rarePrizeData[1]).gameObject().activeSelf());
}

TEST_F(ChestroomTest, NothingLockedMakesTheBestReward2000) {
    Build(3, 1);
    // The counts must change between Build and EnterChestroom, since the best reward is picked on
    // entry; that is why this test does not use Enter.
    GSystem::userData->unlockedItemCounts[2] = 19;
    GSystem::userData->unlockedItemCounts[3] = 23;
    room->EnterChestroom();
    EXPECT_EQ(room->rarePrizeData, (ItemPair{0, 2000}));
    EXPECT_GE(ChestHolding({0, 2000}), 0);
    for (const Handle<Transform>& list :
         {room->bestRewardHatsTransf, room->bestRewardSkinsTransf}) {
        // A money reward has no model to display, so both lists must stay fully hidden.
        for (int i = 0; i < list->childCount(); ++i)
            EXPECT_FALSE(list->GetChild(i).gameObject().activeSelf());
    }
}

TEST_F(ChestroomTest, KeysRunOutThenNoThanksAfterTwoSeconds) {
    Enter();
    EXPECT_EQ(KeysLabel(), "Open 3 Chests");
    EXPECT_EQ(Keys(), 3);
    const int first = FirstMoneyChest();
    const int before = GSystem::userData->Money();
    TapChest(first);
    // Credited at the tap, shown on the chest after the burst.
    EXPECT_EQ(GSystem::userData->Money(), before + room->prizeData[first][1]);
    EXPECT_TRUE(room->chests[first]->moneyObj->activeSelf());
    EXPECT_FALSE(room->chests[first]->anim->gameObject().activeSelf());
    EXPECT_EQ(KeysLabel(), "Open 2 Chests");
    EXPECT_EQ(Keys(), 2);
    // An opened chest, or a second tap inside the cool-down, costs nothing.
    TapChest(first);
    const int second = FirstMoneyChest();
    // Open is called directly and no frame passes before the next call, so the second call falls
    // inside the 0.5 second cool-down.
    room->chests[second]->Open();
    // The second call must aim at a different chest, or it would only repeat the opened-chest
    // case. Chest 8 stands in if the search still returns the chest just opened.
    room->chests[FirstMoneyChest() == second ? 8 : FirstMoneyChest()]->Open();
    // Of the three keys, the first chest took one and the second took one; the repeated tap and
    // the call inside the cool-down took none, which leaves 3 - 2 = 1.
    EXPECT_EQ(room->KeysLeft(), 1);
    EXPECT_EQ(KeysLabel(), "Open 1 Chest");
    Frames(40);
    TapChest(FirstMoneyChest());
    EXPECT_FALSE(LabelShown());
    EXPECT_FALSE(Shown(room->keysParentObj));
    EXPECT_TRUE(Shown(room->get3KeysBtnObj));
    // The last key was spent about 40 frames ago, so the video is already on offer while the way
    // out is still held back.
    EXPECT_FALSE(Shown(room->continueBtnObj));
    // With no keys left nothing opens.
    TapChest(FirstMoneyChest());
    EXPECT_EQ(room->unlockedChestIndices->size(), 3u);
    // Together with the 40 frames inside each of the last two TapChest calls, at least 140 frames
    // have passed since the last key.
    Frames(60);  // two seconds after the last key
    EXPECT_TRUE(Shown(room->continueBtnObj));
    EXPECT_EQ(ContinueLabel(), "No, Thanks");
}

TEST_F(ChestroomTest, TheVideoGivesThreeKeysOnceAndCancelsNoThanks) {
    Enter();
    for (int k = 0; k < 3; ++k) TapChest(FirstMoneyChest());
    room->Get3Keys();
    Frames(5);
    EXPECT_EQ(room->KeysLeft(), 3);
    EXPECT_EQ(KeysLabel(), "Open 3 Chests");
    EXPECT_TRUE(LabelShown());
    EXPECT_FALSE(Shown(room->get3KeysBtnObj));
    // The third key started the wait for the "No, Thanks" button. If the video did not cancel that
    // wait, the button would appear here with three keys still in hand.
    Frames(150);  // long past the pending two seconds
    EXPECT_FALSE(Shown(room->continueBtnObj));
    for (int k = 0; k < 3; ++k) TapChest(FirstMoneyChest());
    // After the second set of keys there is no video to offer, so the button shows within the 40
    // frames of the last tap instead of after two seconds, and with a different label.
    EXPECT_TRUE(Shown(room->continueBtnObj));
    EXPECT_EQ(ContinueLabel(), "Continue");
    EXPECT_FALSE(Shown(room->get3KeysBtnObj));
    room->Get3Keys();
    Frames(5);
    EXPECT_EQ(room->KeysLeft(), 0);
    // The second request neither added keys nor played a video, so the count stays at the one from
    // the first request.
    EXPECT_EQ(ads->rewardedShows, 1);
}

TEST_F(ChestroomTest, AFailedOrMissingVideoChangesNothing) {
    for (AdOutcome outcome : {AdOutcome::Fail, AdOutcome::Close, AdOutcome::None}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Enter();
        // Set after Enter, because each Enter creates a new ad service and a value set earlier
        // would go to the previous one.
        ads->outcome = outcome;
        for (int k = 0; k < 3; ++k) TapChest(FirstMoneyChest());
        room->Get3Keys();
        Frames(90);
        EXPECT_EQ(room->KeysLeft(), 0);
        EXPECT_FALSE(room->adsWatched);
        EXPECT_TRUE(Shown(room->continueBtnObj));
        EXPECT_EQ(ContinueLabel(), "No, Thanks");
        // Each outcome needs a fresh room and record. Resetting first destroys the old scene
        // before the new one is constructed; a plain assignment would let the two overlap.
        scene.reset();
        GSystem::userData.reset();
        scene = std::make_unique<Scene>();
    }
}

TEST_F(ChestroomTest, AnItemChestOwnsTheItemAndOpensTheItemPanelLater) {
    Enter();
    const ItemPair item = room->rarePrizeData;
    ASSERT_TRUE(item[0] == 2 || item[0] == 3);
    const int counted = GSystem::userData->unlockedItemCounts[item[0]];
    room->chests[ChestHolding(item)]->Open();
    // No frame has passed since Open, so the item belongs to the player from the opening itself
    // and does not depend on the panel being claimed.
    EXPECT_EQ(*GSystem::userData->ItemCell(item[0], item[1]), 1);
    EXPECT_EQ(GSystem::userData->unlockedItemCounts[item[0]], counted + 1);
    Frames(100);
    EXPECT_FALSE(Shown(rare->rareItemUnlockPanel));
    // While the panel is on its way, taps and the exit wait.
    EXPECT_TRUE(ChestroomManager::RaycastBlock());
    TapChest(FirstMoneyChest());
    // Only the item chest has cost a key. The tap on the money chest was refused although a key
    // and a cooled-down room were available.
    EXPECT_EQ(room->KeysLeft(), 2);
    Frames(30);
    // About 170 frames after the opening the panel is up; at 100 it was still hidden.
    EXPECT_TRUE(Shown(rare->rareItemUnlockPanel));
    EXPECT_TRUE(Shown(rare->claimBtnObj));
    EXPECT_FALSE(Shown(rare->claimAfterAdsBtnObj));
    // The won item shows in its chest.
    const Handle<Transform>& list = item[0] == 2 ? room->chestHatsTransf : room->chestSkinsTransf;
    EXPECT_TRUE(list->GetChild(item[1]).gameObject().activeSelf());
    // The whole list is moved under the winning chest, so the item appears at that chest's place.
    EXPECT_EQ(list->parent(), &room->chests[ChestHolding(item)]->transform());
}

// A record held in memory may carry any number (the sanitizer build stops at an overflow);
// the prizes it collects stop at the caps.
TEST_F(ChestroomTest, PrizesOnAnExtremeRecordStopAtTheCaps) {
    Build(3, 1);
    UserData& record = *GSystem::userData;
    record.money = INT_MAX;
    // Even a negative count leaves items to win, so entry must still pick a hat or a skin.
    record.unlockedItemCounts[2] = INT_MIN;
    room->EnterChestroom();
    gm->phase = GameManager::kChestroom;
    Frames(40);
    const ItemPair item = room->rarePrizeData;
    ASSERT_TRUE(item[0] == 2 || item[0] == 3);
    room->chests[FirstMoneyChest()]->Open();
    // Adding any prize to INT_MAX would overflow an int, so the sum has to be limited without
    // first being computed in that type.
    EXPECT_EQ(record.Money(), UserData::maxMoney);
    Frames(40);
    // Raised only after entry, when the item has already been picked; a full count at entry would
    // turn the best reward into money.
    record.unlockedItemCounts[item[0]] = INT_MAX;
    room->chests[ChestHolding(item)]->Open();
    EXPECT_EQ(*record.ItemCell(item[0], item[1]), 1);
    EXPECT_EQ(record.unlockedItemCounts[item[0]], UserData::itemCounts[item[0]]);
}

TEST_F(ChestroomTest, LeavingGoesToTheShopOnlyAfterTheFirstTournament) {
    // A stub scene with one named root, enough to tell that the shop was really loaded.
    SceneRegistry::Register("Shop", [](Scene& s) { s.CreateObject("shopRoot"); });
    Enter(3);
    room->ExitChestroom();
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    EXPECT_FALSE(Shown(room->chestroomPanel));
    // The set of opened chests exists only during a visit: no value means nobody is in the room,
    // while an empty set means a visit with nothing opened yet.
    EXPECT_FALSE(room->unlockedChestIndices.has_value());
    EXPECT_NE(scene->name(), "Shop");

    scene.reset();
    GSystem::userData.reset();
    scene = std::make_unique<Scene>();
    Enter(2);
    room->ExitChestroom();
    // The scene change is given one frame to take effect before the new scene is inspected.
    Frames(1);
    EXPECT_EQ(scene->name(), "Shop");
    EXPECT_NE(scene->Find("shopRoot"), nullptr);
}

TEST_F(ChestroomTest, ASecondVisitStartsClean) {
    Enter();
    const ItemPair item = room->rarePrizeData;
    const int itemChest = ChestHolding(item);
    room->chests[itemChest]->Open();
    Frames(200);
    // The item panel blocks taps until it is dealt with, so it is claimed before the money chests
    // are tapped.
    rare->ClaimRareItem();
    Frames(60);
    TapChest(FirstMoneyChest());
    TapChest(FirstMoneyChest());
    room->Get3Keys();
    Frames(5);
    TapChest(FirstMoneyChest());  // the fourth key: a visit well under way
    // Leaves with two of the video's keys unspent, so a counter carried over would show 2 instead
    // of 3 on the next visit.
    room->ExitChestroom();
    ASSERT_FALSE(room->unlockedChestIndices.has_value());

    room->EnterChestroom();
    Frames(40);
    EXPECT_EQ(room->KeysLeft(), 3);
    EXPECT_FALSE(room->adsWatched);
    EXPECT_TRUE(room->unlockedChestIndices->empty());
    EXPECT_EQ(KeysLabel(), "Open 3 Chests");
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(Keys(), 3);
    EXPECT_FALSE(Shown(room->continueBtnObj));
    EXPECT_FALSE(Shown(room->get3KeysBtnObj));
    for (const Handle<Chest>& chest : room->chests) {
        EXPECT_TRUE(chest->gameObject().activeSelf());
        EXPECT_FALSE(chest->opened);
        EXPECT_TRUE(chest->anim->gameObject().activeSelf());
        EXPECT_FALSE(chest->moneyObj->activeSelf());
    }
    const Handle<Transform>& list = item[0] == 2 ? room->chestHatsTransf : room->chestSkinsTransf;
    // Looks up the item won on the first visit, whose model was left switched on in the chest list
    // and must be hidden again.
    EXPECT_FALSE(list->GetChild(item[1]).gameObject().activeSelf());
}

}  // namespace
}  // namespace hb::test
