/*
 * Plays four effects by pool name, two of them at once and two after an optional delay.
 */
#include "framework/effects/effect_manager.h"

namespace hb {

PoolParticle* EffectManager::CreateEffec_MathchingStar(const glm::vec3& wPos) {
    return Create("matchingStar", wPos);
}

PoolParticle* EffectManager::CreateEffec_MathchingAffer(const glm::vec3& wPos) {
    return Create("matchingAfter", wPos);
}

void EffectManager::CreateEffec_Missile(const glm::vec3& wPos, float delay) {
    CreateLater("Missile", wPos, delay);
}

void EffectManager::CreateEffec_Boom(const glm::vec3& wPos, float delay) {
    CreateLater("Boom", wPos, delay);
}

void EffectManager::CreateLater(const char* name, const glm::vec3& wPos, float delay) {
    // A delay of exactly 0 skips the timer, so the effect exists when the call returns.
    if (delay == 0) {
        Create(name, wPos);
        return;
    }
    EffectManagerBase* manager = Instance();
    if (!manager) return;
    // The lambda holds the name's pointer, not its text, so callers must pass a string that
    // outlives the delay, as their literals do.
    manager->Invoke([name, wPos] { Create(name, wPos); }, delay);
}

}  // namespace hb
