/*
 * Polls the particle system each update and deactivates the object once it has stopped; an empty
 * handle changes nothing.
 */
#include "framework/effects/paticle_system_auto_off.h"

#include "engine/render/particle_system.h"
#include "engine/scene_object.h"

namespace hb {

void PaticleSystem_AutoOff::Update() {
    if (const ParticleSystem* ps = particle.Get(); ps && ps->isStopped()) {
        gameObject().SetActive(false);
    }
}

}  // namespace hb
