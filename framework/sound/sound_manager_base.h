#pragma once

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "framework/sound/started_sounds.h"

namespace hb {

class AudioMixerGroup;

// The reusable audio player: ten channels on the manager's own object, three for music and seven
// for sound effects, clips loaded once into a table keyed by sound id, channel allocation for
// overlapping effects, music fades, and the music and sound switches kept in the preference
// store. A game derives from it, names its sound ids and loads them in Load().
class SoundManagerBase : public SingletonMono<SoundManagerBase> {
public:
    static constexpr std::string_view KEY_USER_SOUND = "sound";
    static constexpr std::string_view KEY_USER_MUSIC = "music";

    static constexpr int CHANNEL_MUSIC_1 = 0;
    static constexpr int CHANNEL_MUSIC_2 = 1;
    static constexpr int CHANNEL_MUSIC_3 = 2;
    static constexpr int CHANNEL_SFX_1 = 3;
    static constexpr int CHANNEL_SFX_2 = 4;
    static constexpr int CHANNEL_SFX_3 = 5;
    static constexpr int CHANNEL_SFX_4 = 6;
    static constexpr int CHANNEL_SFX_5 = 7;
    static constexpr int CHANNEL_SFX_6 = 8;
    static constexpr int CHANNEL_SFX_7 = 9;
    static constexpr int MAX_CHANNELS = 10;
    // The effect channels that non-priority effects use and that stopSFX silences.
    static constexpr int CHANNEL_SFX_START = 3;
    static constexpr int CHANNEL_SFX_END = 5;

    // Outputs of the music channels (0-2) and the effect channels (3-9); set with the scene.
    AudioMixerGroup* audioMixer_Music = nullptr;
    AudioMixerGroup* audioMixer_SFX = nullptr;

    std::map<int, AudioClipRef> soundsDic;
    // Empty until LoadSound creates them.
    std::vector<Handle<AudioSource>> channels;
    bool isInit = false;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool paused = false;
    // Volumes of the music channels, saved when music is switched off and restored when it is
    // switched on again.
    float vol1 = 1;
    float vol2 = 1;
    float vol3 = 1;
    int LastchannelPlay = 0;
    // The effects started since the automation dump last read them.
    StartedSounds startedSounds;

    // Loads the game's clips; the base has none.
    virtual void Load() {}
    // Creates the channels, reads the switches and loads one clip per entry (the index is the
    // sound id). Does nothing once the channels exist.
    virtual void LoadSound(std::span<const std::string_view> soundNameArray);

    // The source of a channel, or nullptr before loading or for a number out of range.
    AudioSource* getChannel(int channelID) const;

    void play(int id, bool priority, bool mutiPlay, bool OverLap, float volumn, float pitch);
    void playMusic(int id, bool loop);
    void playMusic(int id, float timeToMaxVolumn, int channel, float volumn, bool playFromBegin);
    void playAudio(const AudioClipRef& audioClip, bool isBGM, bool loop, bool priority, int channel,
                   bool mutiPlay, bool OverLap, float volumn, float pitch);
    void playAudioClip(int channel, const AudioClipRef& audioClip);

    // Fades a channel in from silence to the target volume over the given seconds of game time.
    void DimVolumn(int channel, float targetVolumn, float timeToMaxVolumn);
    void SetVolumnLastChannelPlay(float vol);
    // Fades the channel out and stops it over `duration` seconds, or stops it at once for 0.
    void stopBGM(int channel, float duration);
    void PauseBGM(int channel);
    void ResumeBGM(int channel);
    void Pause_All_BGM();
    void Resume_All_BGM(int channel);
    void stopSFX();

    void onOffMusic();
    void onOffSound();

    static void Pause_MBG_Action();
    static void Resume_MBG_Action();

private:
    // The channel of a play, or -1 when the effect is dropped.
    int TakeEffectChannel(const AudioClipRef& clip, bool priority, bool mutiPlay);
    bool AnyPlays(int first, int last, const AudioClipRef& clip) const;
    // The sound id of a clip of the table, or -1.
    int IdOf(const AudioClipRef& clip) const;
    void ApplyEffectPitch(AudioSource& source, float pitch) const;

    Routine IDimVolumn(int channel, float targetVolumn, float timeToMaxVolumn);
    Routine IFadeDown(int channel, float targetVolumn, float duration);
    Routine IStopBGM(int channel, float duration);
};

}  // namespace hb
