#include "app/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/simulated_audio_backend.h"
#include "engine/log.h"

namespace hb {
namespace {

constexpr int kRate = 44100;

// A clip converted to the device's format, at one playback speed. SDL_mixer has no
// per-channel pitch, so a pitched voice plays a resampled copy (made once per pitch).
struct Chunk {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

class SdlMixerBackend final : public AudioBackend {
public:
    // Opening the device can take a tenth of a second (a sound server that is not running,
    // ALSA probing its cards), so it opens on a thread of its own while the window's first
    // frame is made. Until TakeOpenedDevice sees it open, the voices keep their settings on
    // the game's clock and nothing sounds.
    SdlMixerBackend() : opener_([this] { OpenDevice(); }) {}
    ~SdlMixerBackend() override {
        if (opener_.joinable()) opener_.join();
        if (!opening_.ok) return;
        Mix_HaltChannel(-1);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // On the main thread, once a frame: hands the device to the voices once it has opened,
    // starting what the game already plays (a clip that started while it opened sounds from
    // its beginning, a little late), or says why the game stays silent. False while the
    // device is still opening.
    bool TakeOpenedDevice() {
        if (opener_.joinable()) {
            if (!opened_.load(std::memory_order_acquire)) return false;
            opener_.join();
            const Log::PlatformLines platform;
            if (!opening_.ok) {
                Log::Warning("no audio device, playing silent: " + opening_.error);
                return true;
            }
            Log::Info("audio: device opened (" + opening_.driver + ", " +
                      std::to_string(deviceRate_) + " Hz)");
            device_ = true;
            for (int i = 0; i < kVoiceCount; ++i) {
                if (clock_.IsPlaying(i) || voices_[i].paused) Sound(i);
            }
        }
        return true;
    }

    void Play(int voice, AudioClipRef clip) override {
        if (!Valid(voice)) return;
        clock_.Play(voice, clip);
        Voice& v = voices_[voice];
        if (device_) Mix_HaltChannel(voice);
        v.clip = std::move(clip);
        v.paused = false;
        if (device_) Sound(voice);
    }
    void Stop(int voice) override {
        if (!Valid(voice)) return;
        clock_.Stop(voice);
        if (device_) Mix_HaltChannel(voice);
        voices_[voice].paused = false;
    }
    void Pause(int voice) override {
        if (!Valid(voice) || !IsPlaying(voice)) return;
        clock_.Pause(voice);
        voices_[voice].paused = true;
        if (device_) Mix_Pause(voice);
    }
    void UnPause(int voice) override {
        if (!Valid(voice) || !voices_[voice].paused) return;
        clock_.UnPause(voice);
        voices_[voice].paused = false;
        if (device_ && !masterPaused_) Mix_Resume(voice);
    }
    // The game's clock answers, not the device: a clip has ended when the game's time says
    // so, whatever the device's buffering, so the game chooses the same channels and draws
    // the same numbers on every machine and in a headless run. The device may still be
    // playing the last moments of a clip when the game reuses its channel.
    bool IsPlaying(int voice) const override { return clock_.IsPlaying(voice); }
    void SetVolume(int voice, float volume) override {
        if (!Valid(voice)) return;
        voices_[voice].volume = volume;
        clock_.SetVolume(voice, volume);
        if (device_) Mix_Volume(voice, Volume(voices_[voice]));
    }
    void SetPitch(int voice, float pitch) override {
        if (Valid(voice)) voices_[voice].pitch = pitch;
        clock_.SetPitch(voice, pitch);
    }
    void SetLoop(int voice, bool loop) override {
        if (Valid(voice)) voices_[voice].loop = loop;
        clock_.SetLoop(voice, loop);
    }
    void SetOutputGroup(int voice, const AudioMixerGroup* group) override {
        if (Valid(voice)) voices_[voice].group = group;
        clock_.SetOutputGroup(voice, group);
    }
    // Pitch changes take effect from the next play: SDL_mixer cannot retune a playing chunk.
    void OnMixerChanged(const AudioMixer& mixer) override { clock_.OnMixerChanged(mixer); }
    void SetMasterPause(bool paused) override {
        masterPaused_ = paused;
        clock_.SetMasterPause(paused);
        if (!device_) return;
        for (int i = 0; i < kVoiceCount; ++i) {
            if (paused) {
                Mix_Pause(i);
            } else if (!voices_[i].paused) {
                Mix_Resume(i);
            }
        }
    }

private:
    // On the opening thread. It touches only what the main thread leaves alone until
    // opened_ is set; SDL keeps its error text for each thread, so it is read here.
    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            opening_.error = SDL_GetError();
        } else if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            opening_.error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        } else {
            Mix_AllocateChannels(kVoiceCount);
            Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
            const char* driver = SDL_GetCurrentAudioDriver();
            opening_.driver = driver ? driver : "?";
            opening_.ok = true;
        }
        opened_.store(true, std::memory_order_release);
    }

    // Starts the voice's clip on its channel with the voice's settings, as the clock has it.
    void Sound(int voice) {
        Voice& v = voices_[voice];
        if (!v.clip) return;
        Mix_Chunk* chunk = ChunkFor(*v.clip, EffectivePitch(v));
        if (!chunk) return;
        Mix_Volume(voice, Volume(v));
        Mix_PlayChannel(voice, chunk, v.loop ? -1 : 0);
        if (masterPaused_ || v.paused) Mix_Pause(voice);
        // Once per run, so a smoke test (or a player's log) shows sound really plays.
        if (!reportedPlay_) {
            reportedPlay_ = true;
            const Log::PlatformLines platform;
            Log::Info("audio: first clip played: \"" + v.clip->name() + "\"");
        }
    }

    struct Voice {
        AudioClipRef clip;
        float volume = 1, pitch = 1;
        bool loop = false, paused = false;
        const AudioMixerGroup* group = nullptr;
    };

    static bool Valid(int voice) { return voice >= 0 && voice < kVoiceCount; }
    static int Volume(const Voice& v) {
        return static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }
    static float EffectivePitch(const Voice& v) {
        float p = v.pitch * (v.group ? v.group->pitch() : 1.0f);
        return std::clamp(p, 0.1f, 4.0f);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        int pitchKey = static_cast<int>(std::lround(pitch * 100));
        auto key = std::make_pair(&clip, pitchKey);
        auto it = chunks_.find(key);
        if (it != chunks_.end()) return it->second->chunk;
        auto chunk = std::make_unique<Chunk>();
        Convert(clip, pitchKey / 100.0, *chunk);
        Mix_Chunk* result = chunk->chunk;
        chunks_[key] = std::move(chunk);
        return result;
    }

    // Resamples (for pitch and rate) to 16-bit stereo, then lets SDL convert to whatever
    // the device opened with.
    void Convert(const AudioClip& clip, double pitch, Chunk& out) const {
        const std::vector<int16_t>& in = clip.data();
        const int ch = std::max(1, clip.channels());
        const size_t frames = in.size() / static_cast<size_t>(ch);
        const double step = pitch * clip.frequency() / kRate;
        const size_t outFrames = frames == 0 ? 0 : static_cast<size_t>(frames / step);
        std::vector<int16_t> stereo(outFrames * 2);
        for (size_t i = 0; i < outFrames; ++i) {
            double pos = i * step;
            size_t a = std::min(static_cast<size_t>(pos), frames - 1);
            size_t b = std::min(a + 1, frames - 1);
            double f = pos - a;
            for (int c = 0; c < 2; ++c) {
                int src = std::min(c, ch - 1);
                double s = in[a * ch + src] * (1 - f) + in[b * ch + src] * f;
                stereo[i * 2 + c] = static_cast<int16_t>(s);
            }
        }
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, kRate, deviceFormat_, deviceChannels_,
                          deviceRate_);
        const size_t len = stereo.size() * sizeof(int16_t);
        out.bytes.resize(len * std::max(1, cvt.len_mult));
        std::memcpy(out.bytes.data(), stereo.data(), len);
        Uint32 finalLen = static_cast<Uint32>(len);
        if (cvt.needed) {
            cvt.buf = out.bytes.data();
            cvt.len = static_cast<int>(len);
            SDL_ConvertAudio(&cvt);
            finalLen = static_cast<Uint32>(cvt.len_cvt);
        }
        out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), finalLen);
    }

    std::array<Voice, kVoiceCount> voices_;
    // The same calls on the game's clock: what IsPlaying answers from.
    SimulatedAudioBackend clock_;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Chunk>> chunks_;
    int deviceRate_ = kRate, deviceChannels_ = 2;
    Uint16 deviceFormat_ = AUDIO_S16SYS;
    bool masterPaused_ = false;
    bool reportedPlay_ = false;
    // Set on the main thread once the opened device is handed over.
    bool device_ = false;
    struct Opening {
        bool ok = false;
        std::string driver, error;
    } opening_;
    std::atomic<bool> opened_{false};
    // Last, so it starts once everything it writes exists.
    std::thread opener_;
};

}  // namespace

SdlAudioDevice::SdlAudioDevice() : backend_(std::make_unique<SdlMixerBackend>()) {
    Audio::Install(backend_.get());
}

SdlAudioDevice::~SdlAudioDevice() {
    Audio::Install(nullptr);
}

bool SdlAudioDevice::Poll() {
    if (!handedOver_) handedOver_ = static_cast<SdlMixerBackend&>(*backend_).TakeOpenedDevice();
    return handedOver_;
}

}  // namespace hb
