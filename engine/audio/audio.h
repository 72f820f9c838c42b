#pragma once

#include "engine/audio/audio_backend.h"

namespace hb {

class SimulatedAudioBackend;

// The installed audio backend and the table of which voices are in use. The app installs its
// device backend at start-up; until then, and after Install(nullptr), an internal simulated
// backend stands in, so audio calls work everywhere and never need a null check.
class Audio {
public:
    // The caller keeps ownership and must uninstall the backend before destroying it.
    static void Install(AudioBackend* backend);
    static AudioBackend& Backend();
    // The stand-in used when nothing is installed.
    static SimulatedAudioBackend& Fallback();

    // Hands out the lowest free voice, or -1 when all are taken.
    static int AcquireVoice();
    static void ReleaseVoice(int voice);
    static int VoicesInUse();

    // Pauses or resumes all audio at once, as when the app loses focus.
    static void SetMasterPause(bool paused);
    static bool masterPaused();
};

}  // namespace hb
