/*
 * Closes a stage and moves the player's record on. EndLevel settles the mark of a lost stage and
 * starts IEndLevel, which waits, lets the winners celebrate and opens the victory or loss side. A
 * victory pays out and advances the record at once, so PrepareNextStage only has to build whatever
 * stage the record names. Restart, rematch and the debug steps use that same path after adjusting
 * the record. The remaining methods switch panels and shades or leave for the chest room and the
 * shop.
 */
#include <cstdint>
#include <string>

#include "battle/fight_manager.h"
#include "engine/int_math.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/player.h"
#include "progression/chestroom_manager.h"
#include "progression/identity.h"
#include "progression/rare_item_unlock.h"
#include "progression/ui_manager.h"
#include "record/g_system.h"
#include "services/ads/ad_manager.h"

namespace hb {
namespace {

int WinMoney(int stage) {
    return stage == UserData::kBossStage ? UserData::moneyPerWinBoss : UserData::moneyPerWin;
}

}  // namespace

// Expects the record to still name the stage just played, as the marks and the payment are taken
// from it.
void GameManager::EndLevel(Result result, float delay0, float delay1) {
    // IEndLevel sets the result phase, and this test relies on it to keep one stage from being
    // settled twice.
    if (phase == kResult || phase == kChestroom) {
        Log::Warning("EndLevel: a result is already on screen; the second one is ignored");
        return;
    }
    UserData& record = GSystem::Record();
    if (result == kLoss) {
        record.failedLevel = record.level;
        record.failedStage = record.stage;
        GSystem::SaveUserData();
    } else if (record.level == record.failedLevel && record.stage == record.failedStage) {
        // Winning the stage lost last time pays its win once more, on top of the normal win.
        record.failedLevel = 0;
        // Levels and stages count from 1, so a pair of zeros matches no stage and the extra pay is
        // given once per loss.
        record.failedStage = 0;
        // With a win worth 50, the player gets 50 here and 50 more in ShowVictory. The sum stops
        // at maxMoney instead of overflowing.
        record.money = SaturatingAdd(record.money, WinMoney(record.stage), 0, UserData::maxMoney);
        GSystem::SaveUserData();
    }
    StartRoutine(IEndLevel(result, delay0, delay1));
}

// The payment and the step to the next stage come after both waits; a PrepareLevel in between
// stops the routine before it gets to them.
Routine GameManager::IEndLevel(Result result, float delay0, float delay1) {
    phase = kResult;
    co_await Seconds(delay0);
    Show(refs.dragToAimPanel, false);
    if (FightManager* fight = FightManager::Instance()) fight->Celebrate();
    // Logged when the winners start celebrating, the moment the result becomes visible.
    Log::Info(result == kWin ? "Victory" : "Defeat");
    co_await Seconds(delay1);
    Show(refs.scoreboardPanel, false);
    UserData& record = GSystem::Record();
    // The power-up lasts for one stage, whether it was won or lost.
    record.powerup = false;
    GSystem::SaveUserData();
    if (result == kWin) {
        ShowVictory(record);
    } else {
        // One rematch can be had per stage: if the last one taken was for this level and stage, a
        // further loss shows the button greyed out.
        if (Button* rematch = refs.rematchButton.Get()) {
            rematch->SetInteractable(
                !(record.rematchLevel == record.level && record.rematchStage == record.stage));
        }
        Show(refs.lossPanel, true);
        ToggleLossUI(true);
        SoundManager::Play_SFX(SFX::Lose);
    }
    if (Player* player = Player::Instance()) player->HideBall();
}

void GameManager::ShowVictory(UserData& record) {
    // Copied first, because the record moves to the next stage before the last uses below.
    const int level = record.level;
    const int stage = record.stage;
    UIManager* ui = UIManager::Instance();
    // Must run before AddMoney, so that the panel starts from the sum without this win. The extra
    // pay for a stage lost before is already in it, since EndLevel added that.
    if (ui) {
        // Set first: the set-up writes it into the panel's total.
        ui->SetMoneyBeforeWin(record.Money());
        ui->SetupVictoryPanel(stage);
    }
    RareItemUnlock* rare = RareItemUnlock::Instance();
    if (rare && record.rareItem[0] != 0 &&
        UserData::Ordinal(level, stage) >=
            UserData::Ordinal(record.rareItemLevel, record.rareItemStage)) {
        // The progress panel opens the victory panel (or the rating request) when it ends.
        rare->PlayRareItemProgressAnim(stage == UserData::kBossStage, record.rareItem,
                                       record.rareItemProgress);
        // Follows the animation call, which is given the progress as it stood before this win.
        record.UpdateRareProgress(level, stage);
    } else {
        Show(stage == UserData::kBossStage ? refs.victoryBossPanel : refs.victoryPanel, true);
        if (ui) ui->PlayVictoryAnim(stage);
    }
    record.AddMoney(WinMoney(stage));
    // With the boss at stage 4, stage 2 becomes 3 and 4 becomes 1. The level rises only after the
    // boss and stays put at maxLevel.
    record.stage = stage % UserData::kBossStage + 1;
    record.level =
        stage == UserData::kBossStage ? SaturatingAdd(level, 1, 1, UserData::maxLevel) : level;
    // Money and stage are saved together, so a stored record never holds the pay for a stage it
    // still has to play.
    GSystem::SaveUserData();
    ToggleVictoryUI(true);
    SoundManager::Play_SFX(SFX::Win);
}

void GameManager::PrepareNextStage() {
    SoundManager::Play_btnClick();
    PrepareLevel(GSystem::Record().level, GSystem::Record().stage);
    AdManager::Interstitial_Show();
}

// Nothing needs resetting here: a loss does not advance the record, so the next stage to prepare
// is the one just lost.
void GameManager::RestartLevel() {
    PrepareNextStage();
}

void GameManager::RestartTournament() {
    AdManager::Interstitial_Show();
    SoundManager::Play_btnClick();
    UserData& record = GSystem::Record();
    record.stage = 1;
    // No stage is numbered 0, so this makes a rematch available again for the stages about to be
    // replayed.
    record.rematchStage = 0;
    GSystem::SaveUserData();
    PrepareNextStage();
}

// The rematch is granted by the success callback alone; until then the record is unchanged.
void GameManager::Rematch() {
    SoundManager::Play_btnClick();
    AdManager::Video_Show(*this, &GameManager::AdSuccessRematch, &GameManager::AdFailureRematch);
}

void GameManager::AdSuccessRematch() {
    UserData& record = GSystem::Record();
    // Written before the stage is rebuilt, so that IEndLevel finds the rematch used up if the
    // stage is lost again.
    record.rematchLevel = record.level;
    record.rematchStage = record.stage;
    GSystem::SaveUserData();
    PrepareNextStage();
}

void GameManager::AdFailureRematch() {
    // Nothing is bought; the loss panel stays with both choices.
}

// Advances as a victory does but pays nothing. It can be called with a fight or a result under
// way, so it also stops the crowd's and the panels' routines and closes whatever they may have
// opened.
void GameManager::NextLevel() {
    UserData& record = GSystem::Record();
    if (record.stage == UserData::kBossStage)
        record.level = SaturatingAdd(record.level, 1, 1, UserData::maxLevel);
    record.stage = record.stage % UserData::kBossStage + 1;
    record.powerup = false;
    GSystem::SaveUserData();
    if (FightManager* fight = FightManager::Instance()) fight->StopAllRoutines();
    Show(refs.powerGaugePanel, false);
    Show(refs.lossPanel, false);
    Show(refs.victoryPanel, false);
    Show(refs.victoryBossPanel, false);
    Show(refs.ratingPanel, false);
    CloseAllShades();
    if (RareItemUnlock* rare = RareItemUnlock::Instance()) rare->CloseAllDebug();
    if (ChestroomManager* room = ChestroomManager::Instance()) room->CloseAllDebug();
    if (UIManager* ui = UIManager::Instance()) ui->StopAllRoutines();
    PrepareNextStage();
}

void GameManager::PrevLevel() {
    UserData& record = GSystem::Record();
    // Only going back past stage 1 lowers the level, and never below 1.
    if (record.stage == 1) record.level = SaturatingAdd(record.level, -1, 1, UserData::maxLevel);
    // The +2 is a step back written for a cycle of four stages, keeping the operand positive:
    // stage 3 gives 5, wraps to 1 and becomes 2, while stage 1 gives 3 and becomes 4.
    record.stage = WrapIndex(std::int64_t{record.stage} + 2, UserData::kBossStage) + 1;
    GSystem::SaveUserData();
    PrepareNextStage();
}

void GameManager::CloseAllShades() {
    Show(refs.victoryShadeObj, false);
    Show(refs.lossShadeObj, false);
    Show(refs.hatUnlockProgressShadeObj, false);
}

void GameManager::ToggleVictoryUI(bool shown) {
    Show(refs.opponentIDPanel, false);
    if (!shown) {
        Show(refs.victoryPanel, false);
        Show(refs.victoryBossPanel, false);
        Show(refs.victoryShadeObj, false);
    } else {
        // The panel itself comes with the end routine or after the rare-item progress.
        Show(refs.victoryShadeObj, true);
    }
}

void GameManager::ToggleLossUI(bool shown) {
    if (!shown) {
        Show(refs.lossPanel, false);
        Show(refs.lossShadeObj, false);
        return;
    }
    // The panel is set up and the total written before it is shown, and the animation starts last,
    // on a visible panel. A missing UIManager costs only the set-up and the animation.
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SetupLossPanel();
    if (Text* text = refs.moneyTextLoss.Get())
        text->text = std::to_string(GSystem::Record().Money());
    Show(refs.lossPanel, true);
    Show(refs.lossShadeObj, true);
    if (ui) ui->PlayLossAnim(GSystem::Record().stage);
}

void GameManager::EnterChestroom() {
    SoundManager::Play_btnClick();
    Show(refs.victoryBossPanel, false);
    Show(refs.victoryShadeObj, false);
    if (ChestroomManager* room = ChestroomManager::Instance()) room->EnterChestroom();
    // From here on StepPhase turns taps into chest picks, and EndLevel turns away any late result.
    phase = kChestroom;
}

void GameManager::GoToShop() {
    SoundManager::Play_btnClick();
    gameObject().scene().LoadScene("Shop");
}

void GameManager::ChangePlayerName(const std::string& name) {
    // Whatever calls this, the stored and shown name is the cleaned one.
    const std::string kept = SanitizePlayerName(name);
    GSystem::Record().playerName = kept;
    GSystem::SaveUserData();
    // The record is already saved by now, so a scene without an identity panel still keeps the new
    // name.
    if (IdentityUI* identity = IdentityUI::Find(gameObject().scene())) {
        identity->ChangePlayerID(0, kept);
    }
}

}  // namespace hb
