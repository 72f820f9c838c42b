#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace hb {

// A press-and-release target. It clicks when the pointer is released over the same button
// it was pressed on, and only while it is interactable and active.
class Button final : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks as a player would: the listeners run only when the button is interactable and
    // active. onClick.Invoke() runs them regardless.
    void Click();

    void OnPointerClick() override { Click(); }
};

}  // namespace hb
