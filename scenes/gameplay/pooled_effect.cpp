#include "scenes/gameplay/pooled_effect.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hb {
namespace {

// The golden angle spreads successive turns evenly without repeating, and unlike a random
// draw it leaves the game's seeded random stream alone.
constexpr float kGoldenAngle = 137.508f;

float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float EaseOutBack(float t) {
    constexpr float kC1 = 1.70158f;
    constexpr float kC3 = kC1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + kC3 * u * u * u + kC1 * u * u;
}

}  // namespace

void PooledEffect::OnEnable() {
    elapsed_ = 0;
    if (Transform* s = spin.Get()) {
        s->SetLocalEulerAngles({0.0f, kGoldenAngle * static_cast<float>(shown_), 0.0f});
    }
    ++shown_;
    for (const Pop& pop : pops) {
        if (MeshRenderer* r = pop.fade.Get()) r->SetEnabled(true);
    }
    // The first frame drawn already shows the start of every animation.
    Apply(0.0f);
}

void PooledEffect::Update() {
    elapsed_ += Time::deltaTime();
    Apply(elapsed_);
}

void PooledEffect::Apply(float elapsed) {
    for (const Pop& pop : pops) {
        const float t = pop.time > 0 ? std::clamp(elapsed / pop.time, 0.0f, 1.0f) : 1.0f;
        if (Transform* target = pop.target.Get()) {
            const float k = pop.overshoot ? EaseOutBack(t) : EaseOutCubic(t);
            target->localScale = pop.fromScale + (pop.toScale - pop.fromScale) * k;
        }
        MeshRenderer* r = pop.fade.Get();
        if (!r || !r->enabled()) continue;
        if (t >= 1.0f) {
            r->SetEnabled(false);
            continue;
        }
        // An additive flash adds its colour, so it dims; a blended one thins.
        const float k = (1.0f - t) * (1.0f - t);
        Material& m = r->material();
        m.color = m.additive ? pop.color * k : pop.color.WithAlpha(pop.color.a * k);
    }
}

}  // namespace hb
