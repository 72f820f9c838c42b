#include "progression/rare_item_unlock.h"

#include <array>

#include <gtest/gtest.h>

#include "result_fixture.h"

namespace hb::test {
namespace {

class RareItemTest : public ResultTest {
protected:
    // Wins the stored stage and takes the plain reward, back to the next stage's start.
    void WinAndCollect() {
        gm->StartLevel(Record().level, Record().stage);
        End(GameManager::kWin);
        Wait(3);
        if (Shown(rare->rareItemUnlockPanel)) rare->CloseRareItemUnlockPanel(0);
        if (Shown(gm->refs.ratingPanel)) gm->CloseRatingPanelNoAd();
        Wait(2.7);
        ui->GetMoney100();
        Wait(2);
    }
    int Cell(ItemPair item) { return *Record().ItemCell(item[0], item[1]); }
};

TEST_F(RareItemTest, FiveFirstTimeWinsEarnTheItemAndReserveTheNext) {
    Build(1, 1);
    const ItemPair first = Record().rareItem;
    ASSERT_NE(first[0], 0);
    for (int win = 1; win <= 4; ++win) {
        WinAndCollect();
        EXPECT_EQ(Record().rareItemProgress, win);
    }
    EXPECT_EQ(Record().level, 2);
    EXPECT_EQ(Record().stage, 1);
    const int counted = Record().unlockedItemCounts[2] + Record().unlockedItemCounts[3];

    gm->StartLevel(2, 1);
    End(GameManager::kWin);
    EXPECT_TRUE(Shown(rare->rareItemProgressPanel));
    EXPECT_EQ(Record().rareItemProgress, 0);
    EXPECT_EQ(Cell(first), 2);  // earned, claimable
    const ItemPair next = Record().rareItem;
    EXPECT_NE(next, first);
    EXPECT_EQ(Cell(next), 3);
    EXPECT_EQ(Record().unlockedItemCounts[2] + Record().unlockedItemCounts[3], counted + 1);
    Wait(1.3);  // the panel and the node
    EXPECT_TRUE(Shown(rare->rareItemUnlockPanel));
    EXPECT_TRUE(rare->RaycastBlock());
    EXPECT_EQ(rare->rareItemData, first);  // the item earned, not the next one
    EXPECT_TRUE(Shown(rare->claimAfterAdsBtnObj));
    EXPECT_FALSE(Shown(rare->allCollectedObj));  // a next item is reserved
    EXPECT_FALSE(Shown(rare->claimBtnObj));
    EXPECT_FALSE(Shown(rare->laterBtnObj));
    Wait(2.1);
    EXPECT_TRUE(Shown(rare->laterBtnObj));

    // Claimed by video: owned, and the slot's count stays as it was.
    rare->ClaimRareItemAfterAds();
    Frames(2);
    EXPECT_EQ(Stored().itemsProgress, Record().itemsProgress);
    EXPECT_EQ(Cell(first), 1);
    EXPECT_EQ(Record().unlockedItemCounts[2] + Record().unlockedItemCounts[3], counted + 1);
    Wait(0.8);
    EXPECT_FALSE(Shown(rare->rareItemUnlockPanel));
    EXPECT_FALSE(rare->RaycastBlock());
    // Level 2 stage 2 now: the rating request instead of the victory panel, once.
    EXPECT_TRUE(Shown(gm->refs.ratingPanel));
}

TEST_F(RareItemTest, ReplaysAfterARestartDoNotCount) {
    Build(1, 1);
    WinAndCollect();
    WinAndCollect();
    gm->StartLevel(1, 3);
    End(GameManager::kLoss);
    gm->RestartTournament();
    EXPECT_EQ(Record().stage, 1);
    for (int stage = 1; stage <= 2; ++stage) {
        gm->StartLevel(1, stage);
        End(GameManager::kWin);
        EXPECT_FALSE(Shown(rare->rareItemProgressPanel)) << stage;
        EXPECT_TRUE(Shown(gm->refs.victoryPanel)) << stage;
        EXPECT_EQ(Record().rareItemProgress, 2);
        Wait(2.7);
        ui->GetMoney100();
        Wait(2);
    }
    gm->StartLevel(1, 3);
    End(GameManager::kWin);
    EXPECT_TRUE(Shown(rare->rareItemProgressPanel));
    EXPECT_EQ(Record().rareItemProgress, 3);
}

TEST_F(RareItemTest, ProgressPanelShowsTheFilledNodesThenTheVictoryPanel) {
    Build(1, 3);
    Record().rareItemProgress = 2;
    Record().rareItemStage = 3;
    End(GameManager::kWin);
    // The panel is still growing: the two earlier nodes only.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rare->unlockNodeObjs[i]->gameObject().activeSelf(), i < 2) << i;
    Wait(0.5);
    EXPECT_TRUE(rare->unlockNodeObjs[2]->gameObject().activeSelf());
    EXPECT_GT(rare->unlockNodeObjs[2]->localScale.x, 1.0f);  // overshooting before it settles
    EXPECT_FALSE(Shown(gm->refs.victoryPanel));
    Wait(0.6 + 0.3 + 0.3 + 0.5);
    EXPECT_FALSE(Shown(rare->rareItemProgressPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryPanel));
    EXPECT_EQ(ui->stage(), 3);
}

TEST_F(RareItemTest, WithNothingLeftTheProgressStops) {
    Build(1, 1);
    UserData& record = Record();
    record.OnDebug();  // every item owned
    const ItemPair last = {3, 5};
    *record.ItemCell(last[0], last[1]) = 3;
    record.rareItem = last;
    record.rareItemProgress = 4;
    record.UpdateRareProgress(1, 1);
    EXPECT_EQ(record.rareItem, (ItemPair{0, 0}));
    EXPECT_EQ(*record.ItemCell(3, 5), 2);
    // None is no target: the first weapon, whose cell (0, 0) would name, stays owned.
    EXPECT_EQ(*record.ItemCell(0, 0), 1);
    EXPECT_EQ(record.unlockedItemCounts[0], UserData::itemCounts[0]);
    const int progress = record.rareItemProgress;
    record.UpdateRareProgress(1, 2);
    EXPECT_EQ(record.rareItemProgress, progress);
    gm->StartLevel(1, 2);
    End(GameManager::kWin);
    EXPECT_FALSE(Shown(rare->rareItemProgressPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryPanel));
}

// Every hat and skin owned but the reserved one, whose fifth node fills now: nothing is left
// to reserve, and the draw's "none" must not land on weapon 0, which this player owns and wears.
TEST_F(RareItemTest, TheLastRareItemEarnedReservesNothing) {
    Build(1, 2);
    UserData& record = Record();
    for (int slot : {2, 3}) {
        for (int i = 0; i < UserData::itemCounts[slot]; ++i) *record.ItemCell(slot, i) = 1;
    }
    const ItemPair last = {3, 5};
    *record.ItemCell(last[0], last[1]) = 3;
    record.rareItem = last;
    *record.ItemCell(0, 0) = 1;
    record.itemIndices[0] = 0;
    record.unlockedItemCounts = {1, 0, 19, 23};
    record.rareItemProgress = 4;
    record.rareItemStage = 2;
    std::array<int, 92> expected = record.itemsProgress;
    expected[last[0] * 23 + last[1]] = 2;  // earned, claimable
    const std::array<int, 4> counts = record.unlockedItemCounts;

    End(GameManager::kWin);
    EXPECT_EQ(record.rareItem, (ItemPair{0, 0}));
    EXPECT_EQ(record.itemsProgress, expected);
    EXPECT_EQ(record.unlockedItemCounts, counts);
    EXPECT_EQ(Stored().itemsProgress, expected);
    Wait(1.3);
    ASSERT_TRUE(Shown(rare->rareItemUnlockPanel));
    EXPECT_EQ(rare->rareItemData, last);
    EXPECT_TRUE(Shown(rare->allCollectedObj));

    // Declined; the next first-time win shows no progress and changes no cell.
    rare->CloseRareItemUnlockPanel(0);
    Wait(2.7);
    ui->GetMoney100();
    Wait(2);
    gm->StartLevel(1, 3);
    End(GameManager::kWin);
    EXPECT_FALSE(Shown(rare->rareItemProgressPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryPanel));
    EXPECT_EQ(record.itemsProgress, expected);
    EXPECT_EQ(record.unlockedItemCounts, counts);
}

TEST_F(RareItemTest, TheMarkMovesPastEachCountedStage) {
    struct Case {
        int level, stage, markLevel, markStage;
    };
    for (const Case& c : {Case{1, 1, 1, 2}, Case{1, 4, 2, 1}, Case{3, 2, 3, 3}}) {
        UserData record;
        record.rareItemLevel = c.level;
        record.rareItemStage = c.stage;
        record.UpdateRareProgress(c.level, c.stage);
        EXPECT_EQ(record.rareItemLevel, c.markLevel);
        EXPECT_EQ(record.rareItemStage, c.markStage);
        EXPECT_EQ(record.rareItemProgress, 1);
        record.UpdateRareProgress(c.level, c.stage);  // already counted
        EXPECT_EQ(record.rareItemProgress, 1);
    }
}

}  // namespace
}  // namespace hb::test
