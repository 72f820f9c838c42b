#pragma once

#include "engine/handle.h"
#include "engine/render/color.h"
#include "engine/ui/graphic.h"

namespace hb {

// Tints a selectable applies to its target graphic in each state; the graphic's own colour
// is multiplied by the tint (times the multiplier) when drawn.
struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

// The common part of Button and InputField: the interactable flag, the tint of the target
// graphic, and the pointer steps the event system sends. A selectable that is not
// interactable still receives presses (so it blocks whatever lies beneath) but acts on none.
class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable, enabled, and on an object active in the hierarchy.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }

    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    // Defaults to the graphic on the same object when the selectable wakes without one.
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    // Pointer steps, called by the event system: a press on this selectable, the release of
    // that press (wherever it happens), and a click (release over the same selectable).
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    // Tints the target graphic for the current state.
    void ApplyTint();

private:
    Handle<Graphic> targetGraphic_;
    ColorBlock colors_;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace hb
