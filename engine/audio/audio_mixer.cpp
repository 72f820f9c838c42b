/*
 * Keeps exposed parameters in a list searched by name and tells the current backend when one takes
 * a different value. The value is stored before the notice goes out, because the simulated backend
 * reads the pitch back through the group while handling it.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio.h"

namespace hb {

float AudioMixerGroup::pitch() const {
    float value = 1.0f;
    mixer_->GetFloat(AudioMixer::kMasterPitch, value);
    return value;
}

// name_ is declared before master_, so it is already set when the group copies it.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)), master_(name_, *this) {
    ExposeParameter(kMasterPitch, 1.0f);
}

void AudioMixer::ExposeParameter(std::string_view parameter, float value) {
    // A name that is already exposed just takes the new value, which keeps names unique.
    if (SetFloat(parameter, value)) return;
    parameters_.emplace_back(std::string(parameter), value);
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    for (auto& [key, current] : parameters_) {
        if (key != parameter) continue;
        if (current != value) {
            current = value;
            Audio::Backend().OnMixerChanged(*this);
        }
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    for (const auto& [key, current] : parameters_) {
        if (key == parameter) {
            value = current;
            return true;
        }
    }
    return false;
}

AudioMixerGroup& AudioMixers::Music() {
    static AudioMixer mixer("Music");
    return mixer.master();
}

AudioMixerGroup& AudioMixers::SFX() {
    static AudioMixer mixer("SFX");
    return mixer.master();
}

}  // namespace hb
