/*
 * Builds a match scene in which the real result components drive bare nodes, so tests can read
 * panels, labels and sprites without the game's artwork. BeforeStart creates the ad service first,
 * then the panels, then UIManager and RareItemUnlock, which are wired to those same panels. A test
 * calls Build or Fresh, adjusts the record, calls End, and then advances game time with Wait to
 * reach a given moment of the animations. The waits in the tests are counted from the moment End
 * returns.
 */
#pragma once

#include <string>

#include "engine/time.h"
#include "engine/ui/text.h"
#include "match/match_fixture.h"
#include "progression/rare_item_unlock.h"
#include "progression/ui_manager.h"
#include "services/ads/ad_setup.h"
#include "services/ads/scripted_ad_service.h"
#include "services/ads_fixture.h"

namespace hb::test {

// The match scene with the result screens wired to stand-in panels, and the ad facade on a
// scripted service. Stages end through EndLevel, as the battle ends them.
class ResultTest : public MatchTest {
protected:
    // These ad timers are static and outlast a test, so each test sets them again. With both
    // delays at zero, an interstitial need not wait out a pause after an earlier ad.
    ResultTest() {
        AdManager::time_show_int = AdManager::time_show_rv = -99;
        AdManager::delay_show_int_after_int = AdManager::delay_show_int_after_rv = 0;
    }

    void BeforeStart() override {
        ads_ = &Canvas::Create("AdService").gameObject().AddComponent<ScriptedAdService>();
        attribution_ = &Make("Attribution").AddComponent<RecordedAttribution>();
        BuildAdvertising(*scene, *ads_, *attribution_, AdSettings{});
        Canvas& canvas = Canvas::Create("Results");
        Transform* root = &canvas.transform();
        // Makes an object at a given anchored position; a null parent means the results canvas
        // itself. The scene owns the object, and the returned pointer is only borrowed.
        auto node = [&](const std::string& name, Transform* parent, glm::vec2 at) {
            RectTransform& rt = RectTransform::Create(name, parent ? parent : root);
            rt.SetAnchoredPosition(at);
            return &rt.gameObject();
        };
        gm->refs.victoryPanel = node("victoryPanel", nullptr, {});
        gm->refs.victoryBossPanel = node("victoryBossPanel", nullptr, {});
        gm->refs.lossPanel = node("lossPanel", nullptr, {});
        gm->refs.ratingPanel = node("ratingPanel", nullptr, {});
        gm->refs.victoryShadeObj = node("victoryShade", nullptr, {});
        gm->refs.lossShadeObj = node("lossShade", nullptr, {});
        gm->refs.hatUnlockProgressShadeObj = node("hatShade", nullptr, {});
        // All start hidden, so a panel that is visible after End was opened by the code under
        // test.
        for (auto* o : {&gm->refs.victoryPanel, &gm->refs.victoryBossPanel, &gm->refs.lossPanel,
                        &gm->refs.ratingPanel, &gm->refs.victoryShadeObj, &gm->refs.lossShadeObj,
                        &gm->refs.hatUnlockProgressShadeObj})
            (*o)->SetActive(false);
        gm->refs.rematchButton = &node("rematchButton", nullptr, {})->AddComponent<Button>();
        gm->refs.moneyTextLoss = &node("moneyTextLoss", nullptr, {})->AddComponent<Text>();

        ui = &Make("UIManager").AddComponent<UIManager>();
        ui->keySprite = "key";
        ui->keySpriteNull = "slot";
        Transform* victory = &gm->refs.victoryPanel->transform();
        Transform* loss = &gm->refs.lossPanel->transform();
        // The columns stand at x = -300, -100 and 100, with the key slots 150 below the labels.
        // Slot 1 is thus at (-100, 250) and the new key starts at (0, -200), so its flight changes
        // both coordinates, which the flight test relies on.
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 at{-300.0f + 200.0f * static_cast<float>(i), 400.0f};
            const std::string n = std::to_string(i);
            ui->stageTxtObjs[i] = node("label" + n, victory, at);
            SceneObject* won = node("won" + n, victory, at);
            node("check" + n, &won->transform(), {});
            ui->stageWonUIObjs[i] = won;
            ui->progressKeyImgs[i] =
                &node("keySlot" + n, victory, at - glm::vec2(0, 150))->AddComponent<Image>("slot");
            ui->stageTxtObjs2[i] = node("label2" + n, loss, at);
            ui->stageWonUIObjs2[i] = node("won2" + n, loss, at);
            ui->progressKeyImgs2[i] = &node("keySlot2" + n, loss, at)->AddComponent<Image>("slot");
        }
        // One cross more than the rows above have columns, because the fourth stage can be lost
        // too.
        for (int i = 0; i < 4; ++i)
            ui->xmarkTransfs[i] = &node("cross" + std::to_string(i), loss, {})->transform();
        ui->newKeyRect = node("newKey", victory, {0, -200})->GetComponent<RectTransform>();
        ui->checkmarkBossRect = node("bossCheck", &gm->refs.victoryBossPanel->transform(), {})
                                    ->GetComponent<RectTransform>();
        ui->totalMoneyText = &node("total", victory, {300, 660})->AddComponent<Text>();
        ui->totalMoneyTextBoss =
            &node("totalBoss", &gm->refs.victoryBossPanel->transform(), {300, 660})
                 ->AddComponent<Text>();
        ui->moneyAcquiredTextBoss =
            &node("acquired", &gm->refs.victoryBossPanel->transform(), {0, 0})
                 ->AddComponent<Text>();
        ui->get300Btn = &node("get300Btn", victory, {0, -500})->AddComponent<Button>();
        // UIManager holds this one as an object, not as a Button, so the component has to be added
        // here for CollectUsable to find it.
        SceneObject* collect = node("collect", victory, {0, -700});
        collect->AddComponent<Button>();
        ui->get100BtnObj = collect;
        ui->startOverBtnObj = node("startOver", loss, {0, -600});
        // Both bill groups are filled the same way, through pointers to their handles. The bills
        // start inactive under an active parent, so an active bill is one in flight.
        for (Handle<Transform>* bills : {&ui->flyingMoneyTransf0, &ui->flyingMoneyTransfBoss0}) {
            SceneObject* parent = node("bills", victory, {});
            for (int i = 0; i < UIManager::kBillCount; ++i)
                node("bill" + std::to_string(i), &parent->transform(), {})->SetActive(false);
            *bills = &parent->transform();
        }

        rare = &Make("RareItemUnlock").AddComponent<RareItemUnlock>();
        rare->rareItemProgressPanel = node("rareProgress", nullptr, {});
        rare->rareItemProgressPanel->SetActive(false);
        rare->rareItemUnlockPanel = node("rareItemPanel", nullptr, {});
        rare->rareItemUnlockPanel->SetActive(false);
        // The nodes are left active, so hiding those not yet filled is the work of RareItemUnlock.
        for (int i = 0; i < RareItemUnlock::kNodeCount; ++i)
            rare->unlockNodeObjs[i] =
                &node("node" + std::to_string(i), &rare->rareItemProgressPanel->transform(), {})
                     ->transform();
        rare->rareItemImage = &rare->rareItemProgressPanel->AddComponent<Image>("none");
        SceneObject* hats = node("hats", &rare->rareItemUnlockPanel->transform(), {});
        SceneObject* skins = node("skins", &rare->rareItemUnlockPanel->transform(), {});
        // There are 19 hats but 23 skins, hence the guard. Children are added in index order, so a
        // child's place matches its item's index.
        for (int i = 0; i < 23; ++i) {
            if (i < 19) node("hat" + std::to_string(i), &hats->transform(), {})->SetActive(false);
            node("skin" + std::to_string(i), &skins->transform(), {})->SetActive(false);
        }
        rare->rareItemHatsTransf = &hats->transform();
        rare->rareItemSkinsTransf = &skins->transform();
        rare->claimBtnObj = node("claim", &rare->rareItemUnlockPanel->transform(), {});
        rare->claimAfterAdsBtnObj = node("claimAds", &rare->rareItemUnlockPanel->transform(), {});
        rare->laterBtnObj = node("later", &rare->rareItemUnlockPanel->transform(), {});
        rare->allCollectedObj = node("allCollected", &rare->rareItemUnlockPanel->transform(), {});
        rare->allCollectedObj->SetActive(false);
        rare->victoryPanel = gm->refs.victoryPanel;
        rare->victoryBossPanel = gm->refs.victoryBossPanel;
    }

    // A new scene and record at (level, stage), for tables of whole stages.
    void Fresh(int level, int stage) {
        // The old scene goes before the new one is made, so the two never exist side by side.
        // Pointers taken from it, including ui and rare, dangle until Build has run BeforeStart
        // again.
        scene.reset();
        Time::Reset();
        Input::Reset();
        scene = std::make_unique<Scene>();
        Build(level, stage);
    }
    // Runs frames for that many seconds of game time at the fixed step.
    void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // Ends the stage as the battle does when the last fighter of a side falls, and waits
    // until the result is on screen.
    void End(GameManager::Result result) {
        gm->EndLevel(result, 0.5f, 1.3f);
        // 1.9 s is 114 frames, slightly more than 0.5 + 1.3. A longer wait here would shift the
        // tests that look at an animation half way, such as the boss panel's count, which must
        // still be below 100 when End returns.
        Wait(1.9);
    }
    UserData& Record() { return *GSystem::userData; }
    // The record as stored: the in-memory one must have been saved.
    UserData Stored() { return *UserData::FromJSonString(store.GetString("UserData")); }
    // A record without a rare target, so the victory panel opens straight away.
    void NoRareTarget() { Record().rareItem = {0, 0}; }
    std::string TextOf(const Handle<Text>& t) { return t->text; }
    bool Interactable(const Handle<Button>& b) { return b->interactable(); }
    bool CollectUsable() { return ui->get100BtnObj->GetComponent<Button>()->interactable(); }

    // Borrowed from the scene: null until BeforeStart runs, and replaced by each Fresh.
    UIManager* ui = nullptr;
    RareItemUnlock* rare = nullptr;
    ScriptedAdService* ads_ = nullptr;
    RecordedAttribution* attribution_ = nullptr;
};

}  // namespace hb::test
