#include "app/web/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/simulated_audio_backend.h"
#include "engine/log.h"

namespace hb {
namespace {

class OpenAlBackend final : public AudioBackend {
public:
    ~OpenAlBackend() override {
        if (gWaiting == this) gWaiting = nullptr;
        if (context_) {
            alSourceStopv(kVoiceCount, sources_.data());
            alDeleteSources(kVoiceCount, sources_.data());
            for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    OpenAlBackend() {
        gWaiting = this;
        // Browsers start an audio context suspended until a gesture; the page calls this at
        // each one until the sound runs (a first touch does not always count, e.g. on iOS).
        // The first one also opens the device, inside the gesture, where it may start at once.
        // clang-format off
        EM_ASM({
            Module["resumeAudio"] = () => {
                Module["_hb_web_audio_gesture"]();
                const ctx = typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx;
                if (ctx && ctx.state === "suspended") ctx.resume();
            };
        });
        // clang-format on
    }

    // Making the browser's audio context costs a sixth of a second of the start, and it
    // cannot sound before a gesture anyway, so the device opens at the first clip played or
    // the first gesture, whichever comes first. Until then nothing has played: every voice
    // is stopped, as on a fresh device, and only its settings are kept to hand over. A
    // device that does not open leaves the game silent on the simulated backend, as when
    // none opened at the start.
    static void Gesture() {
        if (gWaiting) gWaiting->Opened();
    }

    bool Opened() {
        if (state_ == State::Waiting) {
            gWaiting = nullptr;
            std::string error;
            if (Open(error)) {
                state_ = State::Open;
                Log::Info("audio: device opened (OpenAL)");
            } else {
                state_ = State::Silent;
                Log::Warning(error);
            }
            for (int i = 0; i < kVoiceCount; ++i) Settle(i);
            if (masterPaused_) Backend().SetMasterPause(true);
        }
        return state_ == State::Open;
    }

    void Play(int voice, AudioClipRef clip) override {
        if (!Opened()) return silent_.Play(voice, std::move(clip));
        PlayOnDevice(voice, std::move(clip));
    }
    void Stop(int voice) override {
        if (state_ == State::Silent) return silent_.Stop(voice);
        if (!Valid(voice)) return;
        voices_[voice].paused = false;
        heldByMaster_[voice] = false;
        if (state_ == State::Open) alSourceStop(sources_[voice]);
    }
    void Pause(int voice) override {
        if (state_ == State::Silent) return silent_.Pause(voice);
        if (!Valid(voice) || voices_[voice].paused || !Sounding(voice)) return;
        voices_[voice].paused = true;
        alSourcePause(sources_[voice]);
    }
    void UnPause(int voice) override {
        if (state_ == State::Silent) return silent_.UnPause(voice);
        if (!Valid(voice) || !voices_[voice].paused) return;
        voices_[voice].paused = false;
        if (masterPaused_) {
            heldByMaster_[voice] = true;  // resumes with everything else
        } else {
            alSourcePlay(sources_[voice]);
        }
    }
    bool IsPlaying(int voice) const override {
        if (state_ == State::Silent) return silent_.IsPlaying(voice);
        return Valid(voice) && !voices_[voice].paused && Sounding(voice);
    }
    void SetVolume(int voice, float volume) override {
        if (state_ == State::Silent) return silent_.SetVolume(voice, volume);
        if (!Valid(voice)) return;
        voices_[voice].volume = volume;
        if (state_ == State::Open)
            alSourcef(sources_[voice], AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
    void SetPitch(int voice, float pitch) override {
        if (state_ == State::Silent) return silent_.SetPitch(voice, pitch);
        if (!Valid(voice)) return;
        voices_[voice].pitch = pitch;
        if (state_ == State::Open)
            alSourcef(sources_[voice], AL_PITCH, EffectivePitch(voices_[voice]));
    }
    void SetLoop(int voice, bool loop) override {
        if (state_ == State::Silent) return silent_.SetLoop(voice, loop);
        if (!Valid(voice)) return;
        voices_[voice].loop = loop;
        if (state_ == State::Open)
            alSourcei(sources_[voice], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    void SetOutputGroup(int voice, const AudioMixerGroup* group) override {
        if (state_ == State::Silent) return silent_.SetOutputGroup(voice, group);
        if (Valid(voice)) voices_[voice].group = group;
    }
    // Web Audio retunes a playing source, so a mixer's pitch reaches the voices at once.
    void OnMixerChanged(const AudioMixer& mixer) override {
        if (state_ == State::Silent) return silent_.OnMixerChanged(mixer);
        if (state_ != State::Open) return;
        for (int i = 0; i < kVoiceCount; ++i)
            alSourcef(sources_[i], AL_PITCH, EffectivePitch(voices_[i]));
    }
    void SetMasterPause(bool paused) override {
        if (state_ == State::Silent) return silent_.SetMasterPause(paused);
        if (paused == masterPaused_) return;
        masterPaused_ = paused;
        if (state_ != State::Open) return;
        for (int i = 0; i < kVoiceCount; ++i) {
            if (paused && SourceState(i) == AL_PLAYING) {
                alSourcePause(sources_[i]);
                heldByMaster_[i] = true;
            } else if (!paused && heldByMaster_[i]) {
                heldByMaster_[i] = false;
                if (!voices_[i].paused) alSourcePlay(sources_[i]);
            }
        }
    }

private:
    enum class State { Waiting, Open, Silent };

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
        return true;
    }

    AudioBackend& Backend() {
        if (state_ == State::Silent) return silent_;
        return *this;
    }

    // Hands a voice's kept settings to whatever plays from now on.
    void Settle(int i) {
        const Voice& v = voices_[i];
        AudioBackend& to = Backend();
        to.SetOutputGroup(i, v.group);
        to.SetVolume(i, v.volume);
        to.SetPitch(i, v.pitch);
        to.SetLoop(i, v.loop);
    }

    struct Voice {
        AudioClipRef clip;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        const AudioMixerGroup* group = nullptr;
    };

    void PlayOnDevice(int voice, AudioClipRef clip) {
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
    static bool Valid(int voice) { return voice >= 0 && voice < kVoiceCount; }
    static float EffectivePitch(const Voice& v) {
        return std::clamp(v.pitch * (v.group ? v.group->pitch() : 1.0f), 0.1f, 4.0f);
    }
    ALint SourceState(int voice) const {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
        return state;
    }
    // Playing, or held only by the master pause (which IsPlaying does not report).
    bool Sounding(int voice) const {
        if (state_ != State::Open) return false;
        const ALint state = SourceState(voice);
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
    State state_ = State::Waiting;
    SimulatedAudioBackend silent_;

    static OpenAlBackend* gWaiting;
};

OpenAlBackend* OpenAlBackend::gWaiting = nullptr;

}  // namespace

std::unique_ptr<AudioBackend> CreateOpenAlBackend() {
    return std::make_unique<OpenAlBackend>();
}

}  // namespace hb

extern "C" {
// The page calls this at every gesture (through Module.resumeAudio).
EMSCRIPTEN_KEEPALIVE void hb_web_audio_gesture() {
    hb::OpenAlBackend::Gesture();
}
}
