#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/component.h"

namespace hb {

class AudioMixerGroup;

// A component that plays one clip at a time on a voice of the audio backend. Each source holds
// its own voice from creation to destruction, so the backend is the only keeper of playback
// state and isPlaying() is always the backend's answer. Disabling the source stops it.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the one playing; the new one waits for Play.
    void SetClip(AudioClipRef clip);

    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // A muted source keeps playing, silently, and keeps its volume for when it is unmuted.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    AudioMixerGroup* outputAudioMixerGroup() const { return outputAudioMixerGroup_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    // Plays the clip from its start (restarting it when it already plays); nothing without one.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // The backend voice this source drives; -1 when every voice was taken at its creation.
    int voice() const { return voice_; }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PushSettings() const;
    void ReleaseVoice();

    AudioClipRef clip_;
    AudioMixerGroup* outputAudioMixerGroup_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    int voice_ = -1;
};

}  // namespace hb
