/*
 * Chooses the backend that audio calls reach and keeps two things outside it: the table of voice
 * numbers handed out and the master pause flag. Both therefore survive a change of backend, and
 * Install passes the flag on to the new one. A source keeps its voice number across such a change,
 * because Install leaves the table alone.
 */
#include "engine/audio/audio.h"

#include <array>

#include "engine/audio/simulated_audio_backend.h"

namespace hb {
namespace {

AudioBackend* gInstalled = nullptr;
std::array<bool, AudioBackend::kVoiceCount> gVoiceTaken{};
bool gMasterPaused = false;

}  // namespace

void Audio::Install(AudioBackend* backend) {
    gInstalled = backend;
    // A newly installed backend starts out of step with the master pause: bring it in line.
    Backend().SetMasterPause(gMasterPaused);
}

AudioBackend& Audio::Backend() {
    return gInstalled ? *gInstalled : Fallback();
}

SimulatedAudioBackend& Audio::Fallback() {
    static SimulatedAudioBackend fallback;
    return fallback;
}

int Audio::AcquireVoice() {
    for (size_t i = 0; i < gVoiceTaken.size(); ++i) {
        if (!gVoiceTaken[i]) {
            gVoiceTaken[i] = true;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Audio::ReleaseVoice(int voice) {
    // Accepts the -1 of a failed AcquireVoice, which must not become an array index.
    if (voice < 0 || voice >= AudioBackend::kVoiceCount) return;
    gVoiceTaken[static_cast<size_t>(voice)] = false;
}

int Audio::VoicesInUse() {
    int count = 0;
    for (bool taken : gVoiceTaken) count += taken ? 1 : 0;
    return count;
}

void Audio::SetMasterPause(bool paused) {
    gMasterPaused = paused;
    Backend().SetMasterPause(paused);
}

bool Audio::masterPaused() {
    return gMasterPaused;
}

}  // namespace hb
