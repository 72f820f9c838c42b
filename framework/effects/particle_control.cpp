/*
 * Remembers the emission rate of each particle system in a group, so that emission can be set to 0
 * and later put back. Stopping and playing both gather the group first, so either may be called
 * before Start.
 */
#include "framework/effects/particle_control.h"

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"

namespace hb {

void ParticleControl::Gather() {
    // Gathering twice could record the 0 written by StopEmission as a system's own rate, and
    // PlayEmission would then restore 0.
    if (gathered_) return;
    gathered_ = true;
    if (particles.empty()) {
        std::vector<ParticleSystem*> found;
        gameObject().GetComponentsInChildren(found, true);
        for (ParticleSystem* ps : found) particles.emplace_back(ps);
    }
    for (const Handle<ParticleSystem>& h : particles) {
        if (const ParticleSystem* ps = h.Get()) dic.emplace_back(h, ps->emission.rateOverTime);
    }
}

void ParticleControl::StopEmission() {
    Gather();
    for (const auto& [h, rate] : dic) {
        // A system may have been destroyed since it was gathered; its handle then reads empty and
        // is skipped.
        if (ParticleSystem* ps = h.Get()) ps->emission.rateOverTime = 0.0f;
    }
}

void ParticleControl::PlayEmission() {
    Gather();
    for (const auto& [h, rate] : dic) {
        if (ParticleSystem* ps = h.Get()) ps->emission.rateOverTime = rate;
    }
}

void ParticleControl::Set(const std::string& name, int order) {
    std::vector<Renderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) {
        r->sortingLayerName = name;
        r->sortingOrder = order;
    }
}

}  // namespace hb
