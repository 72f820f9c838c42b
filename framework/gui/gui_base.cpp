/*
 * Passes a panel's show and hide requests to its handler, and offers helpers that fit its canvas
 * and wire its buttons.
 */
#include "framework/gui/gui_base.h"

#include <vector>

#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "framework/gui/gui_handler_base.h"

namespace hb {

// The handler calls the panel's Show again once it has set its own status to Showing or Showed, so
// that nested request returns true without starting a second transition.
bool GUIBase::Show(const GUIParameter& parameter) {
    GUIHandlerBase* h = handler.Get();
    if (!h) return false;
    CheckScale();
    return h->Show(parameter);
}

void GUIBase::Hide(const GUIParameter& parameter) {
    if (GUIHandlerBase* h = handler.Get()) h->Hide(parameter);
}

void GUIBase::HideNoAnim(const GUIParameter& parameter) {
    if (GUIHandlerBase* h = handler.Get()) h->Hide(parameter);
}

void GUIBase::CheckScale() {
    if (!isCheckScale || Screen::height() <= 0) return;
    Canvas* canvas = gameObject().GetComponentInChildren<Canvas>(true);
    if (!canvas) return;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // A 1080x1920 screen gives exactly 0.5625 and takes 0.4; 1200x1920 gives 0.625 and takes 0.8.
    canvas->matchWidthOrHeight = aspect > 0.5625f ? 0.8f : 0.4f;
}

void GUIBase::AddActionToAllButton(const std::function<void()>& action) {
    std::vector<Button*> buttons;
    gameObject().GetComponentsInChildren(buttons, true);
    // Only buttons that exist now are covered; ones added to the panel later need their own
    // listener.
    for (Button* b : buttons) b->onClick.AddListener(action);
}

}  // namespace hb
