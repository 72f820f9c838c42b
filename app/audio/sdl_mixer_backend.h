#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace hb {

// Plays the engine's voices on SDL_mixer channels, installed as the game's backend for the
// object's lifetime. The device opens in the background: the game's voices run on the
// game's clock from the first frame, and sound once Poll has seen the device open. A device
// that cannot open leaves the game silent, with the reason in the log.
class SdlAudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Once a frame, on the main thread. True once the device has opened and taken over the
    // voices, or failed to open, the reason logged.
    bool Poll();

private:
    std::unique_ptr<AudioBackend> backend_;
    bool handedOver_ = false;
};

}  // namespace hb
