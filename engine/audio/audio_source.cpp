#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/log.h"

namespace hb {

AudioSource::AudioSource() : voice_(Audio::AcquireVoice()) {
    if (voice_ < 0) {
        Log::Warning("audio: all " + std::to_string(AudioBackend::kVoiceCount) +
                     " voices are taken; a new audio source stays silent. Reuse the sources "
                     "that exist instead of adding more");
    }
}

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() {
    if (voice_ < 0) return;
    AudioBackend& backend = Audio::Backend();
    backend.Stop(voice_);
    // The voice must not keep pointing at a group that may go away with this source's owner.
    backend.SetOutputGroup(voice_, nullptr);
    Audio::ReleaseVoice(voice_);
    voice_ = -1;
}

void AudioSource::PushSettings() const {
    AudioBackend& backend = Audio::Backend();
    backend.SetVolume(voice_, mute_ ? 0.0f : volume_);
    backend.SetPitch(voice_, pitch_);
    backend.SetLoop(voice_, loop_);
    backend.SetOutputGroup(voice_, outputAudioMixerGroup_);
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ >= 0) Audio::Backend().SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (voice_ >= 0) Audio::Backend().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ >= 0) Audio::Backend().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_ >= 0) Audio::Backend().SetVolume(voice_, mute_ ? 0.0f : volume_);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    outputAudioMixerGroup_ = group;
    if (voice_ >= 0) Audio::Backend().SetOutputGroup(voice_, group);
}

void AudioSource::Play() {
    // Disabling stops a source, so a disabled or inactive one refuses to start: nothing would
    // stop it again until it had been enabled and disabled once more.
    if (voice_ < 0 || !clip_ || !isActiveAndEnabled()) return;
    // The settings are sent again in case a backend was installed since they were last set.
    PushSettings();
    Audio::Backend().Play(voice_, clip_);
}

void AudioSource::Stop() {
    if (voice_ >= 0) Audio::Backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (voice_ >= 0) Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (voice_ >= 0) Audio::Backend().UnPause(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && Audio::Backend().IsPlaying(voice_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

}  // namespace hb
