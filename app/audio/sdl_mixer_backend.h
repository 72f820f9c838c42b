#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace hb {

// Plays the engine's voices on SDL_mixer channels. Null (with the reason in `error`) when
// no audio device can be opened; the game then runs silent on the simulated backend.
std::unique_ptr<AudioBackend> CreateSdlMixerBackend(std::string& error);

}  // namespace hb
