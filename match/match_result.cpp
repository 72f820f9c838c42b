#include "engine/scene_object.h"
#include "framework/sound/sound_manager.h"
#include "match/g_system.h"
#include "match/game_manager.h"

namespace hb {

void GameManager::PrepareNextStage() {
    SoundManager::Play_btnClick();
    PrepareLevel(GSystem::userData->level, GSystem::userData->stage);
}

void GameManager::NextLevel() {
    UserData& record = *GSystem::userData;
    if (record.stage == 4) ++record.level;
    record.stage = record.stage % 4 + 1;
    record.powerup = false;
    GSystem::SaveUserData();
    Show(powerGaugePanel, false);
    Show(lossPanel, false);
    Show(victoryPanel, false);
    Show(victoryBossPanel, false);
    CloseAllShades();
    PrepareNextStage();
}

void GameManager::PrevLevel() {
    UserData& record = *GSystem::userData;
    if (record.stage == 1) record.level = std::max(1, record.level - 1);
    record.stage = (record.stage + 2) % 4 + 1;
    GSystem::SaveUserData();
    PrepareNextStage();
}

}  // namespace hb
