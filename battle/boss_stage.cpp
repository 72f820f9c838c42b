// The boss stage: its start with the boss alone on the green side, and its falling sequence.
// The waves themselves (NextWave, GetRandomPosition) live with the rest of the battle.
#include <algorithm>

#include "arena/level_builder.h"
#include "arena/map.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb {
namespace {

// Waves grow with the tournament level up to this many.
constexpr int kMaxWaves = 7;
// Colour units of one wave: a cup carrier (itself and the two it releases) and a plain fighter.
constexpr int kUnitsPerWave = 4;
// The first falls of a boss stage are red whatever the gauge said: the boss is meant to
// look dangerous before the crowd wears it down.
constexpr int kOpeningRedFalls = 2;

Fighter* MapBoss() {
    Map* map = LevelBuilder::Required().map.Get();
    Transform* node = map ? map->fightersTransf.Get() : nullptr;
    if (!node || node->childCount() == 0) return nullptr;
    return node->GetChild(0).gameObject().GetComponent<Fighter>();
}

}  // namespace

void FightManager::StartLevelStage4(int level) {
    waves = std::min(level, kMaxWaves - 3) + 3;
    currentWave = 0;
    // Green slot 0 is the boss's, so the green crowd lines up from slot 1.
    nextSlot = {0, 1};
    fighters.clear();
    indexedFighters = {};
    Fighter* boss = MapBoss();
    if (boss) {
        fighters.emplace_back(boss);
        indexedFighters[1].emplace_back(boss);
        // Slot 0: the first red fighter engages the boss when the fight starts.
        boss->linePosition = 0;
        boss->SetState(Fighter::kTaunting);
        boss->color = ColorCode::kGreen;
    } else {
        Log::Error("FightManager.StartLevelStage4: the boss map has no fighter to be the boss");
    }
    tauntingCount = 1;
    totalCount = kUnitsPerWave * waves + 1;
    SetRedCount(0);
    SetGreenCount(boss ? 1 : 0);
    fightersFalling = false;
    fallenRed = fallenGreen = 0;
    lineUpStopped_ = false;
    NextWave();
}

Routine FightManager::ILetFightersFallStage4() {
    fightersFalling = true;
    while (RedCount() != 0 && GreenCount() != 0) {
        ColorCode c = ColorCode::kRed;
        if (fallenRed >= kOpeningRedFalls) {
            const float ratio = static_cast<float>(fallenGreen) / static_cast<float>(fallenRed);
            c = ratio > friendshipPowerup ? ColorCode::kRed : ColorCode::kGreen;
        }
        LetNextFighterFall(c);
        co_await Seconds(Random::Range(0.0f, 1.0f));
    }
}

}  // namespace hb
