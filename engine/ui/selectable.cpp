#include "engine/ui/selectable.h"

#include "engine/scene_object.h"

namespace hb {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = targetGraphic_.Get(); old && old != graphic) old->SetTint(Color::white);
    targetGraphic_ = graphic;
    ApplyTint();
}

void Selectable::OnPointerDown() {
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic_.Get();
    if (!graphic) return;
    // A disabled component or hidden object shows its normal look, as it will when it
    // comes back; only a live selectable shows pressed or disabled.
    const Color* tint = &colors_.normalColor;
    if (isActiveAndEnabled()) {
        if (!interactable_) {
            tint = &colors_.disabledColor;
        } else if (pressed_) {
            tint = &colors_.pressedColor;
        }
    }
    graphic->SetTint(*tint * colors_.colorMultiplier);
}

}  // namespace hb
