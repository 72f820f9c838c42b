#pragma once

#include <array>

#include "engine/audio/audio_backend.h"

namespace hb {

// A backend that plays nothing but keeps time: each voice knows its clip and how far into it
// playback has got, measured on the engine's unscaled real time, so "is it still playing"
// answers exactly as a device would. Tests and headless runs use it; tests also read a voice's
// state to see what the game asked for.
class SimulatedAudioBackend final : public AudioBackend {
public:
    struct Voice {
        AudioClipRef clip;
        const AudioMixerGroup* group = nullptr;
        double startTime = 0;  // real time of the last Play
        float volume = 1;
        float pitch = 1;  // the source's own pitch
        bool loop = false;
        bool paused = false;
        bool started = false;  // played and not stopped since; the clip may have ended
        int playCount = 0;     // Play calls with a clip, so a test can see a restart
    };

    void Play(int voice, AudioClipRef clip) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void UnPause(int voice) override;
    bool IsPlaying(int voice) const override;

    void SetVolume(int voice, float volume) override;
    void SetPitch(int voice, float pitch) override;
    void SetLoop(int voice, bool loop) override;
    void SetOutputGroup(int voice, const AudioMixerGroup* group) override;
    void OnMixerChanged(const AudioMixer& mixer) override;

    void SetMasterPause(bool paused) override;
    bool masterPaused() const { return masterPaused_; }

    // The state of a voice; an empty one for numbers out of range.
    const Voice& voice(int voice) const;
    // The speed the clip advances at: the source's pitch times its group's.
    float effectivePitch(int voice) const;
    // Seconds of the clip played so far (within the current loop when looping).
    double position(int voice) const;

private:
    struct Track {
        Voice v;
        double played = 0;  // clip seconds consumed up to `anchor`
        double anchor = 0;  // real time at which `played` was taken
        float speed = 1;    // effective pitch since `anchor`
    };

    Track* Find(int voice);
    const Track* Find(int voice) const;
    double Consumed(const Track& t) const;
    // Folds the playback since the anchor into `played`, so a change of speed or pause applies
    // only from now on.
    void Rebase(Track& t) const;
    static float GroupPitch(const Track& t);

    std::array<Track, kVoiceCount> tracks_{};
    bool masterPaused_ = false;
};

}  // namespace hb
