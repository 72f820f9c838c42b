#include "scenes/gameplay/effect_pools.h"

#include "battle/fight_manager.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/effects/effect_manager.h"
#include "framework/effects/pool_particle.h"
#include "scenes/gameplay/chestroom_setup.h"
#include "scenes/gameplay/gameplay_tuning.h"

namespace hb {

Template PooledBurstTemplate(const GlowBurst& look) {
    Template t;
    t.name = look.name;
    t.build = [look](Transform* parent) -> SceneObject& {
        SceneObject& object = Scene::Current().CreateObject(look.name, parent);
        ParticleSystem& ps = object.AddComponent<ParticleSystem>();
        SetUpGlowBurst(ps, look);
        // Only a request plays it: a copy shown again with a parent it was lent to stays dark.
        ps.main.playOnAwake = false;
        object.AddComponent<PoolParticle>().particle = &ps;
        return object;
    };
    return t;
}

void BuildEffectManager(Scene& scene, const GameplayTuning& tuning) {
    EffectManager& manager = scene.CreateObject("EffectManager").AddComponent<EffectManager>();
    const GameplayTuning::EffectPools& counts = tuning.effects;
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
