/*
 * Plays the victory, boss and loss screens through time and checks what shows at each moment, what
 * is paid and when an interstitial runs. Most tests clear the rare target after building the
 * scene, since the record comes with it, and before End, since the rare item panel would otherwise
 * come ahead of the victory panel. The win itself credits 100 at once; the buttons then animate
 * that sum, and only the video adds to it.
 */
#include "progression/ui_manager.h"

#include <gtest/gtest.h>

#include "result_fixture.h"

namespace hb::test {
namespace {

class VictoryScreenTest : public ResultTest {
protected:
    std::string Slot(int i) { return ui->progressKeyImgs[i]->sprite; }
    float Scale(const Handle<RectTransform>& r) { return r->transform().localScale.x; }
    // After the end routine: the checkmark (1 s), the key's growth, hold and flight.
    void UntilKeyLands() { Wait(2.6); }
};

TEST_F(VictoryScreenTest, KeySlotsAndLabelsPerStageWon) {
    struct Case {
        int stage;
        std::vector<std::string> atSetup, afterKey;
    };
    // At setup the stage just won already has its won mark, but its key is still missing. For
    // stage 2 the marks are on for 0 and 1 while only slot 0 holds a key; slot 1 gets its key when
    // the flight ends.
    for (const Case& c : {Case{1, {"slot", "slot", "slot"}, {"key", "slot", "slot"}},
                          Case{2, {"key", "slot", "slot"}, {"key", "key", "slot"}},
                          Case{3, {"key", "key", "slot"}, {"key", "key", "key"}}}) {
        SCOPED_TRACE(c.stage);
        Fresh(1, c.stage);
        NoRareTarget();
        End(GameManager::kWin);
        EXPECT_TRUE(Shown(gm->refs.victoryPanel));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Slot(i), c.atSetup[i]) << i;
            EXPECT_EQ(Shown(ui->stageWonUIObjs[i]), i < c.stage) << i;
            EXPECT_EQ(Shown(ui->stageTxtObjs[i]), i >= c.stage) << i;
        }
        EXPECT_FALSE(Shown(ui->get100BtnObj));
        UntilKeyLands();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(i), c.afterKey[i]) << i;
        EXPECT_FALSE(ui->newKeyRect->gameObject().activeSelf());
        EXPECT_TRUE(Shown(ui->get100BtnObj));
    }
}

TEST_F(VictoryScreenTest, TheKeyGrowsToSevenThenFliesToItsSlot) {
    Build(1, 2);
    NoRareTarget();
    End(GameManager::kWin);
    const glm::vec3 start = ui->newKeyRect->position();
    Wait(1.0 + 0.5);  // checkmark, then the growth
    EXPECT_NEAR(Scale(ui->newKeyRect), UIManager::kKeyScale, 0.3f);
    // The flight takes 0.3 s, so 0.15 s after the hold the key is about half way.
    Wait(0.5 + 0.15);  // hold, then half the flight
    const glm::vec3 slot = ui->progressKeyImgs[1]->transform().position();
    const glm::vec3 mid = ui->newKeyRect->position();
    // On the straight line to the slot, about half way, and shrinking as it goes.
    const float t = (mid.y - start.y) / (slot.y - start.y);
    EXPECT_NEAR(t, 0.5f, 0.1f);
    EXPECT_NEAR(mid.x, start.x + (slot.x - start.x) * t, 1.0f);
    // The scale falls from 7 at t = 0 through 4 at t = 0.5 to 1 at the slot. Using the measured t
    // instead of 0.5 keeps the check valid when the frame falls slightly off the middle.
    EXPECT_NEAR(Scale(ui->newKeyRect), 1.0f + (1.0f - t) * 6.0f, 0.25f);
}

TEST_F(VictoryScreenTest, CollectBeforeTheKeyLandsFillsTheSlotAtOnce) {
    Build(1, 1);
    NoRareTarget();
    End(GameManager::kWin);
    Wait(1.6);  // the key is on screen, still growing or holding
    ASSERT_TRUE(ui->newKeyRect->gameObject().activeSelf());
    ui->GetMoney100();
    EXPECT_FALSE(ui->newKeyRect->gameObject().activeSelf());
    EXPECT_EQ(Slot(0), "key");
    // The first press turns both buttons off, so neither reward can be asked for again during the
    // count.
    EXPECT_FALSE(CollectUsable());
    EXPECT_FALSE(Interactable(ui->get300Btn));
    Wait(1.4);
    EXPECT_EQ(TextOf(ui->totalMoneyText), "100");
    EXPECT_EQ(Record().Money(), 100);  // nothing paid twice
}

// Collect counts up the credited win; the video adds 200 more and counts to +300. Either
// way the screen returns to the next stage after an interstitial.
TEST_F(VictoryScreenTest, RewardsCountUpFromTheMoneyBeforeTheWin) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "video" : "collect");
        Fresh(1, 2);
        NoRareTarget();
        // Set before End, because the win adds its 100 to whatever is there. The record then holds
        // 150 while the label still shows 50, the sum from which the count starts.
        Record().money = 50;
        End(GameManager::kWin);
        UntilKeyLands();
        EXPECT_EQ(ui->MoneyBeforeWin(), 50);
        EXPECT_EQ(TextOf(ui->totalMoneyText), "50");
        const int shows = ads_->interstitialShows;
        if (video) {
            ui->GetMoney300();
            Frames(2);
        } else {
            ui->GetMoney100();
        }
        // Collect gives 50 + 100 = 150 and the video 50 + 100 + 200 = 350. The stored record has
        // the full sum already, before the label has counted up to it.
        const int target = video ? 350 : 150;
        EXPECT_EQ(Stored().money, target);
        Wait(0.3 + 0.5);
        const int halfway = std::stoi(TextOf(ui->totalMoneyText));
        EXPECT_GT(halfway, 50);
        EXPECT_LT(halfway, target);
        Wait(0.6);
        EXPECT_EQ(TextOf(ui->totalMoneyText), std::to_string(target));
        int bills = 0;
        for (Transform* bill : ui->flyingMoneyTransf0->children())
            bills += bill->gameObject().activeSelf();
        EXPECT_EQ(bills, 0);  // every bill landed and hid
        // The label is finished but the result is still up; the change to the start panel follows
        // within the next 0.3 s.
        EXPECT_EQ(gm->phase, GameManager::kResult);
        Wait(0.3);
        EXPECT_EQ(gm->phase, GameManager::kStartPanel);
        EXPECT_FALSE(Shown(gm->refs.victoryPanel));
        EXPECT_EQ(ads_->interstitialShows, shows + 1);
    }
}

TEST_F(VictoryScreenTest, AFailedVideoLeavesThePanelAndALateSecondRewardPaysNothing) {
    Build(1, 2);
    NoRareTarget();
    End(GameManager::kWin);
    UntilKeyLands();
    ads_->outcome = AdOutcome::Fail;
    ui->GetMoney300();
    Frames(2);
    // The 100 from the win stays, and both buttons remain usable so that the player can try again
    // or just collect.
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_TRUE(Interactable(ui->get300Btn));
    EXPECT_TRUE(CollectUsable());
    ads_->outcome = AdOutcome::Reward;
    ui->GetMoney300();
    Frames(2);
    EXPECT_EQ(Record().Money(), 300);
    // Calls the success callback once more, as if the ad reported twice. The balance stays at 100
    // + 200 = 300.
    ui->Ads_CallBack_Success();
    EXPECT_EQ(Record().Money(), 300);
}

TEST_F(VictoryScreenTest, AdFreeSkipsOneInterstitial) {
    Build(1, 1);
    NoRareTarget();
    ui->adFree = true;
    const int shows = ads_->interstitialShows;
    End(GameManager::kWin);
    UntilKeyLands();
    ui->GetMoney100();
    Wait(2);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    EXPECT_EQ(ads_->interstitialShows, shows);
    // The flag is used up by the interstitial it skipped, so the next win shows one again.
    EXPECT_FALSE(ui->adFree);
    gm->StartLevel(1, 2);
    End(GameManager::kWin);
    UntilKeyLands();
    ui->GetMoney100();
    Wait(2);
    EXPECT_EQ(ads_->interstitialShows, shows + 1);
}

TEST_F(VictoryScreenTest, TheBossPanelCountsItsWinAndLeavesTheRowAlone) {
    Build(1, 4);
    NoRareTarget();
    Record().money = 40;
    // The fixture leaves these nodes active, so they are hidden first; if they are still hidden
    // after the win, the boss screen did not touch them.
    for (int i = 0; i < 3; ++i) ui->stageWonUIObjs[i]->SetActive(false);
    End(GameManager::kWin);
    EXPECT_TRUE(Shown(gm->refs.victoryBossPanel));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(ui->stageWonUIObjs[i]));
    // The count is still running when End returns and reaches 100 during the wait below, with the
    // total at 40 + 100 = 140.
    EXPECT_LT(std::stoi(TextOf(ui->moneyAcquiredTextBoss)), 100);
    Wait(1.5);
    EXPECT_EQ(TextOf(ui->moneyAcquiredTextBoss), "100");
    EXPECT_EQ(TextOf(ui->totalMoneyTextBoss), "140");
    EXPECT_FLOAT_EQ(ui->checkmarkBossRect->transform().localScale.x, 1.0f);
}

TEST_F(VictoryScreenTest, TheLossPanelMarksTheLostStageAndOffersAStartOver) {
    for (int stage : {1, 4}) {
        SCOPED_TRACE(stage);
        Fresh(1, stage);
        End(GameManager::kLoss);
        EXPECT_TRUE(Shown(gm->refs.lossPanel));
        EXPECT_FALSE(Shown(ui->startOverBtnObj));
        for (int i = 0; i < 3; ++i) {
            // The lost stage itself doesn't count as won, hence stage - 1: losing stage 1 marks
            // nothing, and losing stage 4 marks all three.
            EXPECT_EQ(Shown(ui->stageWonUIObjs2[i]), i < stage - 1);
            EXPECT_EQ(ui->progressKeyImgs2[i]->sprite, i < stage - 1 ? "key" : "slot");
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ui->xmarkTransfs[i]->gameObject().activeSelf(), i == stage - 1);
        // The start over button stays hidden until the cross has had time to settle at its normal
        // size.
        Wait(2.1);
        EXPECT_FLOAT_EQ(ui->xmarkTransfs[stage - 1]->localScale.x, 1.0f);
        EXPECT_TRUE(Shown(ui->startOverBtnObj));
    }
}

}  // namespace
}  // namespace hb::test
