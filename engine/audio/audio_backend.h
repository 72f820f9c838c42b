#pragma once

#include "engine/audio/audio_clip.h"

namespace hb {

class AudioMixer;
class AudioMixerGroup;

// What plays the sound: a fixed set of voices, each playing at most one clip at a time. Audio
// sources drive voices through this interface and keep no playback state of their own, so the
// app's device output and the simulated clock used by tests and headless runs are
// interchangeable. Voice numbers outside 0..kVoiceCount-1 are ignored by every call.
class AudioBackend {
public:
    static constexpr int kVoiceCount = 10;

    virtual ~AudioBackend() = default;

    // Plays the clip from its start, replacing whatever the voice played. A null clip only stops
    // the voice.
    virtual void Play(int voice, AudioClipRef clip) = 0;
    virtual void Stop(int voice) = 0;
    // Pausing a voice that does not play does nothing; unpausing resumes where it paused.
    virtual void Pause(int voice) = 0;
    virtual void UnPause(int voice) = 0;
    // True from Play until the clip ends (never, when looping) or the voice is stopped; false
    // while the voice is paused.
    virtual bool IsPlaying(int voice) const = 0;

    // Gain in 0..1; a muted source sets 0.
    virtual void SetVolume(int voice, float volume) = 0;
    // The source's own pitch: a playback speed factor. The backend multiplies it by the pitch of
    // the voice's output group.
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    // The group the voice's output goes through; null for none.
    virtual void SetOutputGroup(int voice, const AudioMixerGroup* group) = 0;
    // An exposed parameter of the mixer changed: voices routed through it take the new value.
    virtual void OnMixerChanged(const AudioMixer& mixer) = 0;

    // Holds every voice where it is (for a paused app), without changing what IsPlaying says.
    virtual void SetMasterPause(bool paused) = 0;
};

}  // namespace hb
