#include "framework/effects/pool_particle.h"

#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/effects/effect_manager_base.h"

namespace hb {

void PoolParticle::Play() {
    gameObject().SetActive(true);
    if (lifeTime > 0) lifeTimeCur = Time::realtimeSinceStartup();
    if (ParticleSystem* ps = particle.Get()) ps->Play(true);
}

void PoolParticle::Stop() {
    if (ParticleSystem* ps = particle.Get()) ps->Stop(true);
}

void PoolParticle::UpdateGame() {
    if (lifeTime > 0) {
        // The same tolerance as timed waits, so a 0.5 s effect is over on frame 30.
        const float elapsed = Time::realtimeSinceStartup() - lifeTimeCur;
        if (elapsed + static_cast<float>(Time::kEpsilon) >= lifeTime) {
            EffectManagerBase::PushIntoPool(*this);
        }
        return;
    }
    const ParticleSystem* ps = particle.Get();
    // With children: an effect made of several systems is over when the last one is.
    if (!ps || !ps->IsAlive(true)) EffectManagerBase::PushIntoPool(*this);
}

void PoolParticle::OnEnable() {
    if (EffectManagerBase* manager = EffectManagerBase::Instance()) {
        manager->RegisterForUpdating(*this);
    }
}

void PoolParticle::OnDisable() {
    if (EffectManagerBase* manager = EffectManagerBase::Instance()) {
        manager->UnRegisterForUpdating(*this);
    }
}

void PoolParticle::OnDestroy() {
    if (EffectManagerBase* manager = EffectManagerBase::Instance()) {
        manager->UnRegisterForUpdating(*this);
    }
}

void PoolParticle::Update() {
    if (const Transform* target = followTarget.Get()) transform().SetPosition(target->position());
}

}  // namespace hb
