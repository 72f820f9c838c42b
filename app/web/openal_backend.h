#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace hb {

// Plays the engine's voices on OpenAL sources (in the browser: emscripten's OpenAL over Web
// Audio). Null (with the reason in `error`) when no device opens; the game then runs silent
// on the simulated backend.
std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error);

}  // namespace hb
