/*
 * Copies only the target's position; without a target the object stays where it is.
 */
#include "framework/effects/particle_follow.h"

#include "engine/transform.h"

namespace hb {

void ParticleFollow::Update() {
    if (const Transform* target = targetFollow.Get()) transform().SetPosition(target->position());
}

}  // namespace hb
