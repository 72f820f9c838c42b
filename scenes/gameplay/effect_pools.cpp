/*
 * Gives a new EffectManager its list of pools, pairing each burst template with the starting count
 * the tuning sets for its kind.
 */
#include "scenes/gameplay/effect_pools.h"

#include "battle/fight_manager.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/effects/effect_manager.h"
#include "scenes/gameplay/chestroom_setup.h"
#include "scenes/shared/gameplay_tuning.h"

namespace hb {

void BuildEffectManager(Scene& scene, const GameplayTuning& tuning) {
    EffectManager& manager = scene.CreateObject("EffectManager").AddComponent<EffectManager>();
    const GameplayTuning::EffectPools& counts = tuning.effects;
    // With no battle controller yet, its three pools are left out silently and only the chest
    // bursts are declared, hence the build after the battle.
    if (const FightManager* fm = FightManager::Instance()) {
        manager.infoPoolList.push_back({fm->assets.fighterHitPS, counts.hitSparks});
        manager.infoPoolList.push_back({fm->assets.cupHitPS0, counts.cupBursts});
        manager.infoPoolList.push_back({fm->assets.cupHitPS1, counts.cupBursts});
    }
    for (const Template& burst : ChestBurstTemplates()) {
        manager.infoPoolList.push_back({burst, counts.chestBursts});
    }
}

}  // namespace hb
