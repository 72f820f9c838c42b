/*
 * Plays stages to their end and checks what this leaves in the player's record and on the screen:
 * money, stage steps, failure marks, panels and the rematch offer. A test sets up a stage with
 * Build or Fresh, ends it through End or EndLevel, lets frames or time pass and then compares.
 * Record() is also written to directly to arrange a situation, while Stored() is read where the
 * saved copy matters. Loops that end or step a stage begin each pass with Fresh, so that no case
 * inherits the result of the one before.
 */
#include <gtest/gtest.h>
#include "engine/external_link.h"

#include "progression/result_fixture.h"

namespace hb::test {
namespace {

// What the stored record holds after each outcome of a stage, from level 1 stage 3.
TEST_F(ResultTest, OutcomeTable) {
    struct Case {
        const char* name;
        // Set-up before the outcome: a loss recorded at this stage, a rematch bought.
        bool lostBefore;
        enum { kWin, kLoss, kRematch, kRestart } outcome;
        int level, stage, money, failedStage, rematchStage;
        bool powerup;
    };
    // The two wins differ in the earlier loss: it raises the pay from 100 to 200. Winning clears
    // the failed stage, yet the rematch used at stage 3 stays recorded; a restart does the
    // reverse.
    const Case cases[] = {
        {"win", false, Case::kWin, 1, 4, 100, 0, 0, false},
        {"win of the stage lost last time", true, Case::kWin, 1, 4, 200, 0, 3, false},
        {"loss", false, Case::kLoss, 1, 3, 0, 3, 0, false},
        {"rematch bought", true, Case::kRematch, 1, 3, 0, 3, 3, true},
        {"tournament restarted", true, Case::kRestart, 1, 1, 0, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(1, 3);
        NoRareTarget();
        if (c.lostBefore) {
            Record().failedLevel = 1;
            Record().failedStage = 3;
            Record().rematchStage = 3;
        }
        // Set in every case, so the last column shows which outcomes use it up: a win or a loss
        // clears it, a rematch or a restart leaves it set.
        Record().powerup = true;
        switch (c.outcome) {
            case Case::kWin:
                End(GameManager::kWin);
                break;
            case Case::kLoss:
                End(GameManager::kLoss);
                break;
            case Case::kRematch:
                // The shared set-up marks the rematch as used at stage 3. With the mark cleared it
                // can be bought, and the expected 3 proves that this purchase wrote it.
                Record().rematchStage = 0;
                gm->Rematch();
                Frames(2);
                break;
            case Case::kRestart:
                gm->RestartTournament();
                break;
        }
        const UserData stored = Stored();
        EXPECT_EQ(stored.level, c.level);
        EXPECT_EQ(stored.stage, c.stage);
        EXPECT_EQ(stored.money, c.money);
        EXPECT_EQ(stored.failedStage, c.failedStage);
        // There is no column for this, because every case starts at level 1: a failed stage goes
        // with level 1, and no failed stage with 0.
        EXPECT_EQ(stored.failedLevel, c.failedStage == 0 ? 0 : 1);
        EXPECT_EQ(stored.rematchStage, c.rematchStage);
        EXPECT_EQ(stored.powerup, c.powerup);
    }
}

// A level has four stages, so winning 1/4 moves the record to 2/1. That happens while the result
// is still shown, before the chest room is entered.
TEST_F(ResultTest, WinShowsTheVictoryPanelAndABossWinLeadsToTheChestRoom) {
    Build(1, 4);
    NoRareTarget();
    End(GameManager::kWin);
    EXPECT_EQ(gm->phase, GameManager::kResult);
    EXPECT_TRUE(Shown(gm->refs.victoryBossPanel));
    EXPECT_FALSE(Shown(gm->refs.victoryPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryShadeObj));
    EXPECT_FALSE(Shown(gm->refs.scoreboardPanel));
    EXPECT_EQ(Record().level, 2);
    EXPECT_EQ(Record().stage, 1);
    EXPECT_EQ(Record().Money(), 100);
    gm->EnterChestroom();
    EXPECT_EQ(gm->phase, GameManager::kChestroom);
    EXPECT_FALSE(Shown(gm->refs.victoryBossPanel));
    EXPECT_FALSE(Shown(gm->refs.victoryShadeObj));
}

// Lose, rematch by video, then win or lose again.
TEST_F(ResultTest, TheRematchIsUsableOncePerStage) {
    for (bool winsTheRematch : {true, false}) {
        SCOPED_TRACE(winsTheRematch ? "rematch won" : "rematch lost");
        Fresh(1, 3);
        NoRareTarget();
        End(GameManager::kLoss);
        EXPECT_TRUE(Shown(gm->refs.lossPanel));
        EXPECT_TRUE(Shown(gm->refs.lossShadeObj));
        EXPECT_TRUE(Interactable(gm->refs.rematchButton));
        gm->Rematch();
        Frames(2);  // the scripted video pays on the next frame
        EXPECT_FALSE(Shown(gm->refs.lossPanel));
        EXPECT_EQ(gm->phase, GameManager::kStartPanel);
        EXPECT_EQ(Record().stage, 3);
        // The loss kept stage 3, so this is a second end of the same stage. A win now pays 200
        // instead of 100 and clears both failure marks; a loss leaves the rematch button disabled.
        End(winsTheRematch ? GameManager::kWin : GameManager::kLoss);
        if (winsTheRematch) {
            EXPECT_EQ(Record().Money(), 200);
            EXPECT_EQ(Record().failedLevel, 0);
            EXPECT_EQ(Record().failedStage, 0);
        } else {
            EXPECT_TRUE(Shown(gm->refs.lossPanel));
            EXPECT_FALSE(Interactable(gm->refs.rematchButton));
        }
    }
}

TEST_F(ResultTest, AFailedOrClosedRematchVideoChangesNothing) {
    for (AdOutcome outcome : {AdOutcome::Fail, AdOutcome::Close, AdOutcome::None}) {
        Fresh(1, 2);
        NoRareTarget();
        End(GameManager::kLoss);
        ads_->outcome = outcome;
        gm->Rematch();
        // One frame more than a paying video gets in the other tests, so a late payout would still
        // be caught.
        Frames(3);
        EXPECT_TRUE(Shown(gm->refs.lossPanel));
        EXPECT_EQ(gm->phase, GameManager::kResult);
        EXPECT_EQ(Stored().rematchStage, 0);
    }
}

// The battle may report the same end twice (the last blow and the fight's own check in one
// frame); the stage must be paid and advanced once.
TEST_F(ResultTest, ASecondEndOfTheSameStageIsIgnored) {
    Build(1, 1);
    NoRareTarget();
    gm->EndLevel(GameManager::kWin, 0.5f, 1.3f);
    gm->EndLevel(GameManager::kWin, 0.5f, 1.3f);
    Wait(0.2);
    // A later, contradicting end must be dropped too. Counting the win twice would give 200 and
    // stage 3, and accepting the loss would set failedStage.
    gm->EndLevel(GameManager::kLoss, 0, 0);
    Wait(2);
    EXPECT_EQ(Record().Money(), 100);
    EXPECT_EQ(Record().stage, 2);
    EXPECT_EQ(Record().failedStage, 0);
    EXPECT_FALSE(Shown(gm->refs.lossPanel));
}

TEST_F(ResultTest, StageStepsAndTheirWrapAround) {
    struct Case {
        bool forward;
        int level, stage, toLevel, toStage;
    };
    // Stepping back from stage 1 enters stage 4 of the level before, as 3/1 to 2/4, but level 1 is
    // the floor, so 1/1 becomes 1/4.
    for (const Case& c : {Case{false, 1, 1, 1, 4}, Case{false, 3, 1, 2, 4}, Case{false, 2, 3, 2, 2},
                          Case{true, 1, 4, 2, 1}, Case{true, 2, 2, 2, 3}}) {
        Fresh(c.level, c.stage);
        if (c.forward) {
            gm->NextLevel();
        } else {
            gm->PrevLevel();
        }
        EXPECT_EQ(Stored().level, c.toLevel) << c.level << "/" << c.stage;
        EXPECT_EQ(Stored().stage, c.toStage) << c.level << "/" << c.stage;
    }
}

// A debug step in the middle of a result screen leaves nothing of it running or shown.
TEST_F(ResultTest, NextLevelDuringTheResultClosesEverything) {
    Build(1, 1);
    End(GameManager::kWin);  // the rare progress panel is animating
    EXPECT_TRUE(Shown(rare->rareItemProgressPanel));
    gm->NextLevel();
    // Gives an animation or delayed panel that was left running the time to show itself.
    Wait(3);
    EXPECT_FALSE(Shown(rare->rareItemProgressPanel));
    EXPECT_FALSE(Shown(gm->refs.victoryPanel));
    EXPECT_FALSE(Shown(gm->refs.victoryShadeObj));
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
    // The win had already moved stage 1 to 2, and the debug step adds one more.
    EXPECT_EQ(Record().stage, 3);
}

TEST_F(ResultTest, ScoreBoardAndProgressMarkers) {
    Build(1, 3);
    RectTransform& redBG = RectTransform::Create("redBG", nullptr);
    SceneObject& red = Make("redRow");
    SceneObject& green = Make("greenRow");
    for (int i = 0; i < 5; ++i) {
        Make("r", &red.transform());
        Make("g", &green.transform());
    }
    gm->refs.scoreBG = {&redBG, &redBG};
    gm->refs.scoreTransfs = {&red.transform(), &green.transform()};
    gm->UpdateScoreBoard(ColorCode::kRed, 3);
    // The bar is 220 wide at zero, and three points add 75, which is 25 each.
    EXPECT_EQ(redBG.sizeDelta(), glm::vec2(295, 40));
    gm->UpdateScoreBoard(ColorCode::kRed, 0);
    EXPECT_EQ(redBG.sizeDelta(), glm::vec2(220, 40));
    for (Transform* marker : red.transform().children())
        EXPECT_FALSE(marker->gameObject().activeSelf());
    gm->UpdateScoreBoard(ColorCode::kRed, 9);  // more than the row holds
    for (Transform* marker : red.transform().children())
        EXPECT_TRUE(marker->gameObject().activeSelf());

    for (int i = 0; i < 3; ++i) gm->refs.progressTransfs[i] = &Make("marker" + std::to_string(i));
    for (int stage = 1; stage <= 4; ++stage) {
        Record().stage = stage;
        gm->UpdateProgressUI();
        // Markers show the stages already passed: none at stage 1, markers 0 and 1 at stage 3, all
        // three at stage 4.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(gm->refs.progressTransfs[i]), i < stage - 1);
    }
}

TEST_F(ResultTest, TheRatingRequestComesOncePerRecord) {
    // Level 2 stage 1 with four nodes filled: this win completes the rare item, whose panel
    // closes onto the rating request.
    Build(2, 1);
    Record().rareItemProgress = 4;
    Record().rareItemLevel = 2;
    End(GameManager::kWin);
    Wait(1.5);
    rare->CloseRareItemUnlockPanel(0);
    Wait(0.1);
    EXPECT_TRUE(Shown(gm->refs.ratingPanel));
    EXPECT_TRUE(Stored().ratingPanelOpened);
    // The flag was stored when the request appeared, before any answer. Answering hides the
    // request, lets the victory panel follow and sets adFree.
    gm->Rate5Stars();
    EXPECT_FALSE(Shown(gm->refs.ratingPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryPanel));
    EXPECT_TRUE(ui->adFree);

    // Back to level 2 stage 1 after a restart: the same win shows the victory panel.
    Record().stage = 1;
    Record().rareItemProgress = 0;
    Record().rareItemLevel = 2;
    Record().rareItemStage = 1;
    // The first win had moved the record to 2/2, so only the stage had to be set back, not the
    // level.
    gm->PrepareNextStage();
    End(GameManager::kWin);
    Wait(2);
    EXPECT_FALSE(Shown(gm->refs.ratingPanel));
    EXPECT_TRUE(Shown(gm->refs.victoryPanel));
}

TEST_F(ResultTest, TheStoreLinkComesFromAValidPackageIdentifier) {
    Build(1, 2);
    gm->storePage.storeUrlPrefix = "https://store.example/app?id=";
    struct Case {
        const char* id;
        bool valid;
    };
    // An identifier needs at least two parts joined by dots, none of them empty or starting with a
    // digit, and no characters such as & or /. Anything else gives an empty link, not the bare
    // prefix.
    for (const Case& c :
         {Case{"com.huebrawl.game", true}, Case{"a.b", true}, Case{"", false}, Case{"game", false},
          Case{"com..game", false}, Case{"com.game.", false}, Case{"com.1game", false},
          Case{"com.game&x=1", false}, Case{"com.game/../x", false}}) {
        gm->storePage.packageIdentifier = c.id;
        EXPECT_EQ(gm->storePage.Link(),
                  c.valid ? std::string("https://store.example/app?id=") + c.id : std::string())
            << c.id;
    }
    std::string opened;
    gm->storePage.packageIdentifier = "com.huebrawl.game";
    ExternalLink::Install([&](const std::string& link) { opened = link; });
    gm->Rate5Stars();
    // The handler refers to the local variable opened, so it is removed before that variable goes
    // out of scope.
    ExternalLink::Install(nullptr);
    EXPECT_EQ(opened, "https://store.example/app?id=com.huebrawl.game");
}

TEST_F(ResultTest, APlayerNameIsStoredCleaned) {
    Build(1, 2);
    // Outer spaces are trimmed, and the tab is dropped rather than turned into a space, so the two
    // halves join.
    gm->ChangePlayerName("  Ann\tie  ");
    EXPECT_EQ(Stored().playerName, "Annie");
}

}  // namespace
}  // namespace hb::test
