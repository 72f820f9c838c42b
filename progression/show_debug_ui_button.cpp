/*
 * Keeps a tap count alive only while OnTouch keeps resetting the timer that Update advances;
 * reaching the count, or the key, opens the panel if one exists.
 */
#include "progression/show_debug_ui_button.h"

#include "engine/input.h"
#include "engine/time.h"
#include "progression/debug_canvas.h"

namespace hb {

void ShowDebugUIButton::Update() {
    timer += Time::deltaTime();
    if (timer >= kTapWindow) touchCount = 0;
    if (Input::GetKeyDown(KeyCode::F1)) {
        if (DebugCanvas* panel = DebugCanvas::Instance()) panel->ShowDebugUI();
    }
}

void ShowDebugUIButton::OnTouch() {
    timer = 0;
    if (++touchCount < kTaps) return;
    touchCount = 0;
    if (DebugCanvas* panel = DebugCanvas::Instance()) panel->ShowDebugUI();
}

}  // namespace hb
