#include "scenes/shared/pooled_burst.h"

#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "framework/effects/pool_particle.h"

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

}  // namespace hb
