/*
 * Fades an object by writing one absolute alpha across its hierarchy, so children do not keep
 * their relative opacities. Begin reuses or adds the tween, takes the present alpha as the start
 * and runs it; each update then blends and goes through SetValue, which prefers a UI graphic and
 * falls back to the cached renderer. Under a UI graphic, children with the reserved name are
 * skipped.
 */
#include "framework/tween/tween_alpha2.h"

#include <algorithm>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/ui/graphic.h"

namespace hb {
namespace {

constexpr const char* kKeepAlphaName = "LeFade";

bool KeepsAlpha(const Component& c) {
    return c.gameObject().name == kKeepAlphaName;
}

void SetMaterialAlpha(Renderer& r, float alpha) {
    for (Material& m : r.materials) m.color.a = alpha;
}

}  // namespace

void TweenAlpha2::Cache() {
    if (mCached) return;
    // Set before the lookup, so finding no renderer is remembered too and one added later is not
    // picked up.
    mCached = true;
    renderer_ = GetComponent<Renderer>();
}

float TweenAlpha2::value() {
    if (Graphic* g = GetComponent<Graphic>()) return g->color.a;
    Cache();
    if (Renderer* r = renderer_.Get()) return r->material().color.a;
    return 1.0f;
}

void TweenAlpha2::SetValue(float alpha) {
    if (Graphic* g = GetComponent<Graphic>()) {
        SetAlpha(*g, alpha);
        return;
    }
    Cache();
    if (Renderer* r = renderer_.Get()) SetAlpha(*r, alpha);
}

void TweenAlpha2::SetAlpha(Graphic& graphic, float alpha) {
    graphic.color.a = alpha;
    std::vector<Graphic*> graphics;
    graphic.gameObject().GetComponentsInChildren(graphics, FindInActive);
    for (Graphic* g : graphics) {
        // The root graphic was set above whatever its name; only those below it are tested.
        if (g != &graphic && !KeepsAlpha(*g)) g->color.a = alpha;
    }
    std::vector<Renderer*> renderers;
    graphic.gameObject().GetComponentsInChildren(renderers, FindInActive);
    for (Renderer* r : renderers) {
        if (!KeepsAlpha(*r)) SetMaterialAlpha(*r, alpha);
    }
}

void TweenAlpha2::SetAlpha(Renderer& renderer, float alpha) {
    // Each renderer is set once; the studio's recursive walk set deeper ones repeatedly to
    // the same value.
    std::vector<Renderer*> renderers;
    renderer.gameObject().GetComponentsInChildren(renderers, FindInActive);
    for (Renderer* r : renderers) SetMaterialAlpha(*r, alpha);
}

void TweenAlpha2::setAlphaAnimChilren(SceneObject& obj, float alpha) {
    std::vector<Renderer*> renderers;
    obj.GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) SetMaterialAlpha(*r, alpha);
}

void TweenAlpha2::OnUpdate(float factor, bool /*isFinished*/) {
    // The clamp keeps alpha between the two ends: from 1 to 0, a factor of 0.25 gives 0.75 and 1.1
    // gives 0.
    SetValue(from + (to - from) * std::clamp(factor, 0.0f, 1.0f));
}

TweenAlpha2& TweenAlpha2::Begin(SceneObject& obj, float duration, float alpha) {
    // Reusing the component redirects a running fade, which goes on from the alpha now shown.
    TweenAlpha2* tween = obj.GetComponent<TweenAlpha2>();
    if (!tween) tween = &obj.AddComponent<TweenAlpha2>();
    tween->from = tween->value();
    tween->to = alpha;
    tween->duration = duration;
    tween->PlayForward();
    tween->ResetToBeginning();
    // No time to run, so the end value is applied at once and the tween stopped.
    if (duration <= 0) {
        tween->Sample(1.0f, true);
        tween->Stop();
    }
    return *tween;
}

}  // namespace hb
