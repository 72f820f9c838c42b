#pragma once

#include <glm/glm.hpp>

#include "framework/effects/effect_manager_base.h"

namespace hb {

// The library's four named effects, for the games whose scenes declare pools of those
// names; a scene without them simply gets none. Reached through EffectManagerBase::Instance().
class EffectManager : public EffectManagerBase {
public:
    static PoolParticle* CreateEffec_MathchingStar(const glm::vec3& wPos);
    static PoolParticle* CreateEffec_MathchingAffer(const glm::vec3& wPos);
    // With a delay above 0 the effect is made that many seconds later, by a routine of the
    // manager (so it is dropped if the manager goes first).
    static void CreateEffec_Missile(const glm::vec3& wPos, float delay);
    static void CreateEffec_Boom(const glm::vec3& wPos, float delay);

private:
    static void CreateLater(const char* name, const glm::vec3& wPos, float delay);
};

}  // namespace hb
