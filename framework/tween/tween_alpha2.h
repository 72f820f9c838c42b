#pragma once

#include "engine/handle.h"
#include "framework/tween/ui_tweener.h"

namespace hb {

class Graphic;
class Renderer;
class SceneObject;

// Fades a whole hierarchy: a UI graphic and every graphic and renderer below it, or a
// renderer and the renderers below it. A child named "LeFade" keeps its own alpha, which is
// how a panel fades while a marker on it stays solid.
class TweenAlpha2 : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;
    bool FindInActive = true;  // include hidden children
    bool mCached = false;

    // The current opacity: the UI graphic's, else the renderer's material's, else 1.
    float value();
    void SetValue(float alpha);
    float alpha() { return value(); }

    void SetStartToCurrentValue() { from = value(); }
    void SetEndToCurrentValue() { to = value(); }

    void SetAlpha(Graphic& graphic, float alpha);
    void SetAlpha(Renderer& renderer, float alpha);
    // The renderer on obj, then every renderer below it.
    static void setAlphaAnimChilren(SceneObject& obj, float alpha);

    // Fades obj from its current alpha to `alpha` over `duration`; zero or less jumps there.
    static TweenAlpha2& Begin(SceneObject& obj, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    void Cache();

    Handle<Renderer> renderer_;  // found once, when the object has no UI graphic
};

}  // namespace hb
