#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/render/particle_system.h"

namespace hb {

// A one-shot puff of glowing dots (hits, cup sparkles, chest openings): every dot leaves
// at once, shrinks and fades, drawn additively.
struct GlowBurst {
    std::string name;  // the material's name
    int count = 10;
    MinMax lifetime, speed, size;
    Color color = Color::white;
    float gravity = 0;
    ParticleSystemShapeType shape = ParticleSystemShapeType::Sphere;
    float radius = 0.1f;
    float endSize = 0.2f;  // size at the end of a dot's life, as a fraction of its start
};

// Sets the particle system up as that burst.
void SetUpGlowBurst(ParticleSystem& ps, const GlowBurst& look);

}  // namespace hb
