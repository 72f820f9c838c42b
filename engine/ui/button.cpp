/*
 * Runs the click listeners only while the button is interactable.
 */
#include "engine/ui/button.h"

namespace hb {

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace hb
