#include "app/web/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

namespace hb {
namespace {

class OpenAlBackend final : public AudioBackend {
public:
    ~OpenAlBackend() override {
        if (context_) {
            alSourceStopv(kVoiceCount, sources_.data());
            alDeleteSources(kVoiceCount, sources_.data());
            for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    bool Open(std::string& error) {
        device_ = alcOpenDevice(nullptr);
        if (device_) context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "no audio device, playing silent";
            return false;
        }
        alGenSources(kVoiceCount, sources_.data());
        if (alGetError() != AL_NO_ERROR) {
            error = "no audio voices, playing silent";
            return false;
        }
        // Browsers start an audio context suspended until a gesture; the page calls this at
        // each one until the sound runs (a first touch does not always count, e.g. on iOS).
        EM_ASM({
            Module["resumeAudio"] = () = > {
                const ctx = AL.currentCtx && AL.currentCtx.audioCtx;
                if (ctx&& ctx.state == = "suspended") ctx.resume();
            };
        });
        Log::Info("audio: device opened (OpenAL)");
        return true;
    }

    void Play(int voice, AudioClipRef clip) override {
        if (!Valid(voice)) return;
        Voice& v = voices_[voice];
        const ALuint source = sources_[voice];
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        heldByMaster_[voice] = false;
        v.clip = std::move(clip);
        v.paused = false;
        if (!v.clip) return;
        const ALuint buffer = BufferFor(*v.clip);
        if (buffer == 0) return;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, std::clamp(v.volume, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, EffectivePitch(v));
        alSourcePlay(source);
        heldByMaster_[voice] = masterPaused_;
        if (masterPaused_) alSourcePause(source);
        if (!reportedPlay_) {
            reportedPlay_ = true;
            Log::Info("audio: first clip played: \"" + v.clip->name() + "\"");
        }
    }
    void Stop(int voice) override {
        if (!Valid(voice)) return;
        alSourceStop(sources_[voice]);
        voices_[voice].paused = false;
        heldByMaster_[voice] = false;
    }
    void Pause(int voice) override {
        if (!Valid(voice) || voices_[voice].paused || !Sounding(voice)) return;
        voices_[voice].paused = true;
        alSourcePause(sources_[voice]);
    }
    void UnPause(int voice) override {
        if (!Valid(voice) || !voices_[voice].paused) return;
        voices_[voice].paused = false;
        if (masterPaused_) {
            heldByMaster_[voice] = true;  // resumes with everything else
        } else {
            alSourcePlay(sources_[voice]);
        }
    }
    bool IsPlaying(int voice) const override {
        return Valid(voice) && !voices_[voice].paused && Sounding(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (!Valid(voice)) return;
        voices_[voice].volume = volume;
        alSourcef(sources_[voice], AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
    void SetPitch(int voice, float pitch) override {
        if (!Valid(voice)) return;
        voices_[voice].pitch = pitch;
        alSourcef(sources_[voice], AL_PITCH, EffectivePitch(voices_[voice]));
    }
    void SetLoop(int voice, bool loop) override {
        if (!Valid(voice)) return;
        voices_[voice].loop = loop;
        alSourcei(sources_[voice], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void SetOutputGroup(int voice, const AudioMixerGroup* group) override {
        if (Valid(voice)) voices_[voice].group = group;
    }
    // Web Audio retunes a playing source, so a mixer's pitch reaches the voices at once.
    void OnMixerChanged(const AudioMixer&) override {
        for (int i = 0; i < kVoiceCount; ++i)
            alSourcef(sources_[i], AL_PITCH, EffectivePitch(voices_[i]));
    }
    void SetMasterPause(bool paused) override {
        if (paused == masterPaused_) return;
        masterPaused_ = paused;
        for (int i = 0; i < kVoiceCount; ++i) {
            if (paused && State(i) == AL_PLAYING) {
                alSourcePause(sources_[i]);
                heldByMaster_[i] = true;
            } else if (!paused && heldByMaster_[i]) {
                heldByMaster_[i] = false;
                if (!voices_[i].paused) alSourcePlay(sources_[i]);
            }
        }
    }

private:
    struct Voice {
        AudioClipRef clip;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        const AudioMixerGroup* group = nullptr;
    };

    static bool Valid(int voice) { return voice >= 0 && voice < kVoiceCount; }
    static float EffectivePitch(const Voice& v) {
        return std::clamp(v.pitch * (v.group ? v.group->pitch() : 1.0f), 0.1f, 4.0f);
    }
    ALint State(int voice) const {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state;
    }
    // Playing, or held only by the master pause (which IsPlaying does not report).
    bool Sounding(int voice) const {
        const ALint state = State(voice);
        return state == AL_PLAYING || (state == AL_PAUSED && heldByMaster_[voice]);
    }

    // One buffer per clip, made at its first play; OpenAL resamples and pitches it.
    ALuint BufferFor(const AudioClip& clip) {
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        const std::vector<int16_t>& data = clip.data();
        if (data.empty() || clip.channels() < 1 || clip.channels() > 2) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     data.data(), static_cast<ALsizei>(data.size() * sizeof(int16_t)),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warning("audio: clip \"" + clip.name() + "\" cannot be played");
            buffer = 0;
        }
        buffers_[&clip] = buffer;
        return buffer;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::array<ALuint, kVoiceCount> sources_{};
    std::array<Voice, kVoiceCount> voices_;
    std::array<bool, kVoiceCount> heldByMaster_{};
    std::unordered_map<const AudioClip*, ALuint> buffers_;
    bool masterPaused_ = false;
    bool reportedPlay_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend(std::string& error) {
    auto backend = std::make_unique<OpenAlBackend>();
    if (!backend->Open(error)) return nullptr;
    return backend;
}

}  // namespace hb
