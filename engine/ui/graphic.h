#pragma once

#include "engine/component.h"
#include "engine/render/color.h"

namespace hb {

class Canvas;
class RectTransform;

// Something drawn on a canvas: the common part of Image and Text. Its rect is the
// RectTransform on the same object (added in Awake when missing).
//
// A raycast target catches presses over its rect even when it is fully transparent, which
// is how invisible blockers and full-screen tap areas are made; turn raycastTarget off on
// decoration so presses reach what lies beneath.
class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    // The colour to draw: color times the tint the owning button applies for its state.
    Color drawColor() const { return color * tint_; }
    const Color& tint() const { return tint_; }
    // Set by Selectable for its state transitions; game code sets color instead.
    void SetTint(const Color& tint) { tint_ = tint; }

    RectTransform* rectTransform() const;
    // The root canvas the graphic is drawn on, or nullptr.
    Canvas* canvas() const;

    void Awake() override;

protected:
    Graphic() = default;

private:
    Color tint_ = Color::white;
};

}  // namespace hb
