#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace hb {

// Plays the engine's voices on OpenAL sources (in the browser: emscripten's OpenAL over Web
// Audio). The device opens at the first clip played or the page's first gesture; when it does
// not open (the reason is logged) the game runs silent on a simulated backend.
std::unique_ptr<AudioBackend> CreateOpenAlBackend();

}  // namespace hb
