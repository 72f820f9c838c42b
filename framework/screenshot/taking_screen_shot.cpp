#include "framework/screenshot/taking_screen_shot.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"

namespace hb {

void TakingScreenShot::Start() {
    captureWidth = Screen::width();
    captureHeight = Screen::height();
}

void TakingScreenShot::Update() {
    // Confirms in the log that key presses reach the capture tool on a new device.
    if (Input::GetKeyDown(KeyCode::Space)) Log::Info("Space key is pressed.");
}

}  // namespace hb
