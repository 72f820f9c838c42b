#include <cstdint>
#include <string>

#include "battle/fight_manager.h"
#include "engine/external_link.h"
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
    return stage == 4 ? UserData::moneyPerWinBoss : UserData::moneyPerWin;
}

}  // namespace

void GameManager::EndLevel(int result, float delay0, float delay1) {
    if (phase == kResult || phase == kChestroom) {
        Log::Warning("EndLevel: a result is already on screen; the second one is ignored");
        return;
    }
    UserData& record = *GSystem::userData;
    if (result == 0) {
        record.failedLevel = record.level;
        record.failedStage = record.stage;
        GSystem::SaveUserData();
    } else if (record.level == record.failedLevel && record.stage == record.failedStage) {
        // Winning the stage lost last time pays its win once more, on top of the normal win.
        record.failedLevel = 0;
        record.failedStage = 0;
        record.money = SaturatingAdd(record.money, WinMoney(record.stage), 0, UserData::maxMoney);
        GSystem::SaveUserData();
    }
    StartRoutine(IEndLevel(result, delay0, delay1));
}

Routine GameManager::IEndLevel(int result, float delay0, float delay1) {
    phase = kResult;
    co_await Seconds(delay0);
    Show(dragToAimPanel, false);
    if (FightManager* fight = FightManager::Instance()) fight->Celebrate();
    // Logged when the winners start celebrating, the moment the result becomes visible.
    Log::Info(result != 0 ? "Victory" : "Defeat");
    co_await Seconds(delay1);
    Show(scoreboardPanel, false);
    UserData& record = *GSystem::userData;
    record.powerup = false;
    GSystem::SaveUserData();
    if (result != 0) {
        ShowVictory(record);
    } else {
        if (Button* rematch = rematchButton.Get()) {
            rematch->SetInteractable(
                !(record.rematchLevel == record.level && record.rematchStage == record.stage));
        }
        Show(lossPanel, true);
        ToggleLossUI(1);
        SoundManager::Play_SFX(SFX::Lose);
    }
    if (Player* player = Player::Instance()) player->HideBall();
}

void GameManager::ShowVictory(UserData& record) {
    const int level = record.level;
    const int stage = record.stage;
    UIManager* ui = UIManager::Instance();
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
        rare->PlayRareItemProgressAnim(stage == 4, record.rareItem, record.rareItemProgress);
        record.UpdateRareProgress(level, stage);
    } else {
        Show(stage == 4 ? victoryBossPanel : victoryPanel, true);
        if (ui) ui->PlayVictoryAnim(stage);
    }
    record.AddMoney(WinMoney(stage));
    record.stage = stage % 4 + 1;
    record.level = stage == 4 ? SaturatingAdd(level, 1, 1, UserData::maxLevel) : level;
    GSystem::SaveUserData();
    ToggleVictoryUI(1);
    SoundManager::Play_SFX(SFX::Win);
}

void GameManager::PrepareNextStage() {
    SoundManager::Play_btnClick();
    PrepareLevel(GSystem::userData->level, GSystem::userData->stage);
    AdManager::Interstitial_Show();
}

void GameManager::RestartLevel() {
    PrepareNextStage();
}

void GameManager::RestartTournament() {
    AdManager::Interstitial_Show();
    SoundManager::Play_btnClick();
    UserData& record = *GSystem::userData;
    record.stage = 1;
    record.rematchStage = 0;
    GSystem::SaveUserData();
    PrepareNextStage();
}

void GameManager::Rematch() {
    SoundManager::Play_btnClick();
    AdManager::Video_Show(*this, &GameManager::AdSuccessRematch, &GameManager::AdFailureRematch);
}

void GameManager::AdSuccessRematch() {
    UserData& record = *GSystem::userData;
    record.rematchLevel = record.level;
    record.rematchStage = record.stage;
    GSystem::SaveUserData();
    PrepareNextStage();
}

void GameManager::AdFailureRematch() {
    // Nothing is bought; the loss panel stays with both choices.
}

void GameManager::NextLevel() {
    UserData& record = *GSystem::userData;
    if (record.stage == 4) record.level = SaturatingAdd(record.level, 1, 1, UserData::maxLevel);
    record.stage = record.stage % 4 + 1;
    record.powerup = false;
    GSystem::SaveUserData();
    if (FightManager* fight = FightManager::Instance()) fight->StopAllRoutines();
    Show(powerGaugePanel, false);
    Show(lossPanel, false);
    Show(victoryPanel, false);
    Show(victoryBossPanel, false);
    Show(ratingPanel, false);
    CloseAllShades();
    if (RareItemUnlock* rare = RareItemUnlock::Instance()) rare->CloseAllDebug();
    if (ChestroomManager* room = ChestroomManager::Instance()) room->CloseAllDebug();
    if (UIManager* ui = UIManager::Instance()) ui->StopAllRoutines();
    PrepareNextStage();
}

void GameManager::PrevLevel() {
    UserData& record = *GSystem::userData;
    if (record.stage == 1) record.level = SaturatingAdd(record.level, -1, 1, UserData::maxLevel);
    record.stage = WrapIndex(std::int64_t{record.stage} + 2, 4) + 1;
    GSystem::SaveUserData();
    PrepareNextStage();
}

void GameManager::CloseAllShades() {
    Show(victoryShadeObj, false);
    Show(lossShadeObj, false);
    Show(hatUnlockProgressShadeObj, false);
}

void GameManager::ToggleVictoryUI(int toggle) {
    Show(opponentIDPanel, false);
    if (toggle == 0) {
        Show(victoryPanel, false);
        Show(victoryBossPanel, false);
        Show(victoryShadeObj, false);
    } else {
        // The panel itself comes with the end routine or after the rare-item progress.
        Show(victoryShadeObj, true);
    }
}

void GameManager::ToggleLossUI(int toggle) {
    if (toggle == 0) {
        Show(lossPanel, false);
        Show(lossShadeObj, false);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (ui) ui->SetupLossPanel();
    if (Text* text = moneyTextLoss.Get()) text->text = std::to_string(GSystem::userData->Money());
    Show(lossPanel, true);
    Show(lossShadeObj, true);
    if (ui) ui->PlayLossAnim(GSystem::userData->stage);
}

void GameManager::OpenRatingPanel() {
    Show(ratingPanel, true);
    Show(victoryShadeObj, false);
    GSystem::userData->ratingPanelOpened = true;
    GSystem::SaveUserData();
}

bool GameManager::IsValidPackageIdentifier(std::string_view id) {
    constexpr size_t kLongest = 150;
    if (id.empty() || id.size() > kLongest) return false;
    int parts = 0;
    bool partStart = true;
    for (char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
            continue;
        }
        if (partStart && !letter) return false;
        if (!letter && !digit && c != '_') return false;
        if (partStart) ++parts;
        partStart = false;
    }
    return !partStart && parts >= 2;
}

std::string GameManager::StoreLink() const {
    if (!IsValidPackageIdentifier(packageIdentifier) || storeUrlPrefix.empty()) return {};
    return storeUrlPrefix + packageIdentifier;
}

void GameManager::Rate5Stars() {
    const std::string link = StoreLink();
    if (link.empty()) {
        Log::Warning("Rate5Stars: no package identifier in the settings; no store page to open");
    } else if (!ExternalLink::Open(link)) {
        Log::Info("Store page: " + link);
    }
    if (UIManager* ui = UIManager::Instance()) ui->adFree = true;
    CloseRatingPanelNoAd();
}

void GameManager::CloseRatingPanelNoAd() {
    Show(ratingPanel, false);
    Show(victoryPanel, true);
    Show(victoryShadeObj, true);
    if (UIManager* ui = UIManager::Instance()) ui->PlayVictoryAnim(1);
}

void GameManager::CloseRatingPanel() {
    AdManager::Interstitial_Show();
    CloseRatingPanelNoAd();
}

void GameManager::EnterChestroom() {
    SoundManager::Play_btnClick();
    Show(victoryBossPanel, false);
    Show(victoryShadeObj, false);
    if (ChestroomManager* room = ChestroomManager::Instance()) room->EnterChestroom();
    phase = kChestroom;
}

void GameManager::GoToShop() {
    SoundManager::Play_btnClick();
    gameObject().scene().LoadScene("Shop");
}

void GameManager::ChangePlayerName(const std::string& name) {
    // Whatever calls this, the stored and shown name is the cleaned one.
    const std::string kept = SanitizePlayerName(name);
    GSystem::userData->playerName = kept;
    GSystem::SaveUserData();
    if (IdentityUI* identity = IdentityUI::Find(gameObject().scene())) {
        identity->ChangePlayerID(0, kept);
    }
}

}  // namespace hb
