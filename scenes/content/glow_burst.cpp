/*
 * Turns a burst description into particle system settings: one burst at time zero, no steady
 * emission, and an unlit additive material.
 */
#include "scenes/content/glow_burst.h"

#include "engine/render/material.h"

namespace hb {

void SetUpGlowBurst(ParticleSystem& ps, const GlowBurst& look) {
    ps.main.duration = 1.0f;
    ps.main.loop = false;
    ps.main.startLifetime = look.lifetime;
    ps.main.startSpeed = look.speed;
    ps.main.startSize = look.size;
    ps.main.startColor = look.color;
    ps.main.gravityModifier = look.gravity;
    // The cap equals the burst's count, so the single burst fits whole.
    ps.main.maxParticles = look.count;
    // In world space, dots already flying do not follow the emitter when it moves.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {ParticleSystem::Burst(0.0f, look.count)};
    ps.shape.shapeType = look.shape;
    ps.shape.radius = look.radius;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.endMultiplier = look.endSize;
    ps.colorOverLifetime.enabled = true;
    Material m;
    m.name = look.name;
    m.unlit = true;
    m.additive = true;
    m.texture = "circle";
    ps.SetMaterial(m);
}

}  // namespace hb
