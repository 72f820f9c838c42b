#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hb {

class AudioMixer;

// An output of a mixer that audio sources are routed to. A group reaches its mixer's exposed
// parameters, which is how one call retunes every source routed through it.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixer& mixer) : name_(std::move(name)), mixer_(&mixer) {}

    const std::string& name() const { return name_; }
    AudioMixer& audioMixer() const { return *mixer_; }
    // The factor the backend multiplies the pitch of this group's sources by.
    float pitch() const;

private:
    std::string name_;
    AudioMixer* mixer_;
};

// A mixer: named float parameters exposed to code, and a master group. Parameters must be
// exposed before code can reach them, as with an authored mixer asset; a mixer is not copied or
// moved because its group and the backend refer to it.
class AudioMixer {
public:
    // The parameter that scales the pitch of every source routed through the mixer.
    static constexpr std::string_view kMasterPitch = "Master.Pitch";

    // A mixer with its master group (named like the mixer) and kMasterPitch exposed at 1.
    explicit AudioMixer(std::string name);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }
    AudioMixerGroup& master() { return master_; }

    void ExposeParameter(std::string_view parameter, float value);
    // False (and nothing changes) when the parameter is not exposed. A change reaches sources
    // that are already playing.
    bool SetFloat(std::string_view parameter, float value);
    // False, leaving `value` alone, when the parameter is not exposed.
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    std::string name_;
    AudioMixerGroup master_;
    std::vector<std::pair<std::string, float>> parameters_;
};

// The game's two mixers, one for music and one for sound effects, so that retuning the pitch
// of the effects leaves the music alone. They live for the whole process.
class AudioMixers {
public:
    static AudioMixerGroup& Music();
    static AudioMixerGroup& SFX();
};

}  // namespace hb
