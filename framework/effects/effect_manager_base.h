#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/handle.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class PoolParticle;
class Transform;

// One declared pool: the template's name is the pool's name.
struct PoolInfo {
    Template item;
    int poolCount = 0;  // copies made before the manager's first frame
};

// Keeps ready copies of particle effects by name and takes them back when they are over.
// Idle copies are hidden children of the manager; a played one is shown, may be moved under
// another transform or follow one, and is listed for inspection. The manager inspects one
// listed effect per frame, walking the list from its end, so its cost per frame stays the
// same however many effects play. Pools grow by one copy when a request finds none idle and
// never shrink.
class EffectManagerBase : public SingletonMono<EffectManagerBase> {
public:
    std::vector<PoolInfo> infoPoolList;
    // Idle copies by pool name, oldest first. A vector used as a queue: steady play and
    // return then allocates nothing.
    std::map<std::string, std::vector<Handle<PoolParticle>>, std::less<>> dicPool;
    std::vector<Handle<PoolParticle>> listParticleUpdate;
    int indexParticleUpdate = -1;

    void RegisterForUpdating(PoolParticle& p);
    void UnRegisterForUpdating(PoolParticle& p);

    // A played copy from the named pool, grown by one when none is idle; null when no pool
    // has that name.
    PoolParticle* GetPoolParticle(std::string_view name);
    PoolParticle* GetPoolParticle(const Template& item) { return GetPoolParticle(item.name); }

    // Hides the effect and puts it back under the manager, idle in its pool, following
    // nothing, at the manager's origin and at full size (copies are made at full size).
    static void PushIntoPool(PoolParticle& p);
    // At wPos with no rotation, following followTarget (or nothing); under parent when one
    // is given, keeping the world placement. Null without such a pool or manager.
    static PoolParticle* Create(std::string_view name, const glm::vec3& wPos,
                                Transform* followTarget = nullptr, Transform* parent = nullptr);
    // The next two make an effect only within 40 units of mainPos (CheckInScreen in its
    // three-dimensional form, no extra zone); farther off they return null and make nothing.
    // At wPos with the rotation.
    static PoolParticle* CreateWithRotation(std::string_view name, const glm::vec3& wPos,
                                            const glm::vec3& mainPos, const glm::quat& rotation);
    // At wPos with no rotation, its first burst set to amount to amount + 3 particles.
    static PoolParticle* CreateWithBurst(std::string_view name, const glm::vec3& wPos,
                                         const glm::vec3& mainPos, int amount);

    // Every copy the pools have made and that still exists, idle or played, in making order.
    const std::vector<Handle<PoolParticle>>& copies() const { return copies_; }

protected:
    void Start() override;
    void Update() override;

private:
    PoolParticle* MakeCopy(const Template& item);

    std::vector<Handle<PoolParticle>> copies_;
};

}  // namespace hb
