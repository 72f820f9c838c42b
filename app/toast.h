#pragma once

#include <string>

namespace hb {

class Scene;

// How long a toast stays on screen, in seconds of game time.
inline constexpr float kToastSeconds = 2.5f;

// Shows one short line near the bottom of the screen, over everything else, and removes it
// after `seconds`. A new toast replaces the one still showing.
void ShowToast(Scene& scene, const std::string& text, float seconds = kToastSeconds);

}  // namespace hb
