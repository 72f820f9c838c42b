#include "framework/effects/effect_manager_base.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/effects/pool_particle.h"
#include "framework/utils/my_utils.h"

namespace hb {

void EffectManagerBase::Start() {
    // Templates here are builders, not scene objects, so there is no template object to
    // hide: each copy is hidden as it is made.
    for (const PoolInfo& info : infoPoolList) {
        std::vector<Handle<PoolParticle>>& queue = dicPool[info.item.name];
        for (int i = 0; i < info.poolCount; ++i) {
            if (PoolParticle* copy = MakeCopy(info.item)) queue.emplace_back(copy);
        }
    }
}

PoolParticle* EffectManagerBase::MakeCopy(const Template& item) {
    SceneObject& copy = Instantiate(item, &transform());
    PoolParticle* p = copy.GetComponent<PoolParticle>();
    if (!p) {
        Log::Error("Effect template \"" + item.name +
                   "\" has no PoolParticle on its root; add one so the pool can take it back");
        gameObject().scene().DestroyImmediate(copy);
        return nullptr;
    }
    p->poolName = item.name;
    copy.SetActive(false);
    // A copy destroyed with a parent it was lent to leaves an empty handle behind; dropping
    // those here keeps the list as long as the copies alive.
    std::erase_if(copies_, [](const Handle<PoolParticle>& h) { return !h; });
    copies_.emplace_back(p);
    return p;
}

void EffectManagerBase::RegisterForUpdating(PoolParticle& p) {
    const Handle<PoolParticle> h(&p);
    if (std::find(listParticleUpdate.begin(), listParticleUpdate.end(), h) ==
        listParticleUpdate.end()) {
        listParticleUpdate.push_back(h);
    }
}

void EffectManagerBase::UnRegisterForUpdating(PoolParticle& p) {
    const Handle<PoolParticle> h(&p);
    auto it = std::find(listParticleUpdate.begin(), listParticleUpdate.end(), h);
    if (it != listParticleUpdate.end()) listParticleUpdate.erase(it);
}

void EffectManagerBase::Update() {
    if (listParticleUpdate.empty()) return;
    const int last = static_cast<int>(listParticleUpdate.size()) - 1;
    if (indexParticleUpdate < 0 || indexParticleUpdate > last) indexParticleUpdate = last;
    const size_t i = static_cast<size_t>(indexParticleUpdate);
    // Returning to the pool removes the effect at i; the walk goes on below it untouched.
    if (PoolParticle* p = listParticleUpdate[i].Get()) {
        p->UpdateGame();
    } else {
        listParticleUpdate.erase(listParticleUpdate.begin() + indexParticleUpdate);
    }
    --indexParticleUpdate;
}

PoolParticle* EffectManagerBase::GetPoolParticle(std::string_view name) {
    auto pool = dicPool.find(name);
    if (pool == dicPool.end()) return nullptr;
    std::vector<Handle<PoolParticle>>& queue = pool->second;
    while (!queue.empty()) {
        // A copy destroyed with a parent it was lent to reads empty: skip it.
        PoolParticle* p = queue.front().Get();
        queue.erase(queue.begin());
        if (p) {
            p->Play();
            return p;
        }
    }
    for (const PoolInfo& info : infoPoolList) {
        if (info.item.name != name) continue;
        PoolParticle* p = MakeCopy(info.item);
        if (p) p->Play();
        return p;
    }
    return nullptr;
}

void EffectManagerBase::PushIntoPool(PoolParticle& p) {
    p.gameObject().SetActive(false);
    p.followTarget = {};
    EffectManagerBase* manager = Instance();
    if (!manager) return;
    Transform& t = p.transform();
    t.SetParent(&manager->transform(), false);
    // A copy lent to a turned or scaled parent carries the compensation back; the next
    // request places it afresh, so it waits at the manager's origin, upright, at full size.
    t.localPosition = glm::vec3(0.0f);
    t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    t.localScale = glm::vec3(1.0f);
    auto pool = manager->dicPool.find(p.poolName);
    if (pool == manager->dicPool.end()) return;
    const Handle<PoolParticle> h(&p);
    if (std::find(pool->second.begin(), pool->second.end(), h) == pool->second.end()) {
        pool->second.push_back(h);
    }
}

PoolParticle* EffectManagerBase::Create(std::string_view name, const glm::vec3& wPos,
                                        Transform* followTarget, Transform* parent) {
    EffectManagerBase* manager = Instance();
    PoolParticle* p = manager ? manager->GetPoolParticle(name) : nullptr;
    if (!p) return nullptr;
    Transform& t = p->transform();
    t.SetPosition(wPos);
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    p->followTarget = followTarget;
    if (parent) t.SetParent(parent, true);
    return p;
}

PoolParticle* EffectManagerBase::CreateWithRotation(std::string_view name, const glm::vec3& wPos,
                                                    const glm::vec3& mainPos,
                                                    const glm::quat& rotation) {
    if (!MyUtils::CheckInScreen(wPos, mainPos, 0.0f, true)) return nullptr;
    EffectManagerBase* manager = Instance();
    PoolParticle* p = manager ? manager->GetPoolParticle(name) : nullptr;
    if (!p) return nullptr;
    p->transform().SetPosition(wPos);
    p->transform().SetRotation(rotation);
    return p;
}

PoolParticle* EffectManagerBase::CreateWithBurst(std::string_view name, const glm::vec3& wPos,
                                                 const glm::vec3& mainPos, int amount) {
    if (!MyUtils::CheckInScreen(wPos, mainPos, 0.0f, true)) return nullptr;
    EffectManagerBase* manager = Instance();
    PoolParticle* p = manager ? manager->GetPoolParticle(name) : nullptr;
    if (!p) return nullptr;
    p->transform().SetPosition(wPos);
    p->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (ParticleSystem* ps = p->particle.Get(); ps && ps->emission.burstCount() > 0) {
        ParticleSystem::Burst burst = ps->emission.GetBurst(0);
        burst.minCount = amount;
        burst.maxCount = amount + 3;
        ps->emission.SetBurst(0, burst);
    }
    return p;
}

}  // namespace hb
