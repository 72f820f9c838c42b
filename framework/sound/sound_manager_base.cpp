/*
 * Plays music and effects over a fixed set of audio sources on one object. LoadSound has to run
 * first: it creates the channels, reads the saved music and sound switches, and fills the table in
 * which play and playMusic look up their ids. Both end in playAudio, which puts music on the
 * channel asked for and lets TakeEffectChannel choose one for an effect. Fades are routines that
 * set a channel's volume once a frame until it reaches its target.
 */
#include "framework/sound/sound_manager_base.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace hb {
namespace {

// Priority effects scan these channels; channel 3 is left to the non-priority ones.
constexpr int kPriorityFirst = SoundManagerBase::CHANNEL_SFX_2;
constexpr int kPriorityLast = SoundManagerBase::CHANNEL_SFX_7;
// With every priority channel busy, one of these is taken over, so the first effects of a burst
// (channels 4 and 5) are never cut short.
constexpr int kStealFirst = SoundManagerBase::CHANNEL_SFX_4;
// Seconds a music channel takes to fade when music is switched on or off.
constexpr float kMusicSwitchFade = 0.5f;

// How far a fade has got. A stopped clock (time scale 0) would hold a fade forever, so then it
// completes at once.
float FadeFraction(double begin, float duration) {
    // A duration of zero or less also counts as finished, which keeps the division below valid. A
    // fade of 0.5 s begun at 10.0 gives 0.4 at 10.2, and 1 from 10.5 on.
    if (Time::timeScale() == 0 || duration <= 0) return 1.0f;
    const double fraction = (Time::timeAsDouble() - begin) / duration;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

// With allowSame, a channel busy with this very clip also qualifies, and the caller then restarts
// it there.
bool FreeOrSame(const AudioSource& source, const AudioClipRef& clip, bool allowSame) {
    return !source.isPlaying() || (allowSame && source.clip() == clip);
}

}  // namespace

void SoundManagerBase::LoadSound(std::span<const std::string_view> soundNameArray) {
    // The channels are made once; a repeated call stops here and leaves the sources, switches and
    // clip table as they are.
    if (!channels.empty()) return;

    channels.reserve(MAX_CHANNELS);
    for (int k = 0; k < MAX_CHANNELS; ++k) {
        AudioSource& source = gameObject().AddComponent<AudioSource>();
        source.SetOutputAudioMixerGroup(k < CHANNEL_SFX_1 ? audioMixer_Music : audioMixer_SFX);
        channels.emplace_back(source);
    }
    isInit = true;

    // The music key decides for both switches: without it both are turned on and saved. Only a
    // stored 1 reads as on.
    if (Prefs::HasKey(KEY_USER_MUSIC)) {
        isMusicOn = Prefs::GetInt(KEY_USER_MUSIC) == 1;
        isSoundOn = Prefs::GetInt(KEY_USER_SOUND) == 1;
    } else {
        isMusicOn = true;
        isSoundOn = true;
        Prefs::SetInt(KEY_USER_MUSIC, 1);
        Prefs::SetInt(KEY_USER_SOUND, 1);
        Prefs::Save();
    }
    paused = false;

    // A clip's id is its index in the array, so the order of the names must match the ids that
    // callers pass.
    for (size_t k = 0; k < soundNameArray.size(); ++k) {
        soundsDic[static_cast<int>(k)] = AudioClip::Load(soundNameArray[k]);
    }
}

// Null stands for both an id out of range and a channel whose source is gone, so callers need only
// one test.
AudioSource* SoundManagerBase::getChannel(int channelID) const {
    if (channelID < 0 || channelID >= static_cast<int>(channels.size())) return nullptr;
    return channels[static_cast<size_t>(channelID)].Get();
}

void SoundManagerBase::play(int id, bool priority, bool mutiPlay, bool OverLap, float volumn,
                            float pitch) {
    auto found = soundsDic.find(id);
    if (found == soundsDic.end() || !found->second) return;
    playAudio(found->second, false, false, priority, 0, mutiPlay, OverLap, volumn, pitch);
}

void SoundManagerBase::playMusic(int id, bool loop) {
    auto found = soundsDic.find(id);
    if (found == soundsDic.end() || !found->second) return;
    playAudio(found->second, true, loop, false, CHANNEL_MUSIC_1, false, true, 1.0f, 1.0f);
}

void SoundManagerBase::playMusic(int id, float timeToMaxVolumn, int channel, float volumn,
                                 bool playFromBegin) {
    AudioSource* source = getChannel(channel);
    if (!source) return;
    // The stop makes the same-clip test below fail, so the track starts over; without
    // playFromBegin, a track already playing here is left running. It also comes before the id
    // lookup, so an unknown id still silences the channel.
    if (playFromBegin) source->Stop();
    auto found = soundsDic.find(id);
    if (found == soundsDic.end() || !found->second) return;
    if (source->isPlaying() && source->clip() == found->second) return;

    playAudio(found->second, true, true, false, channel, false, true, volumn, 1.0f);
    if (timeToMaxVolumn != 0) {
        DimVolumn(channel, volumn, timeToMaxVolumn);
    } else {
        SetVolumnLastChannelPlay(volumn);
    }
}

void SoundManagerBase::playAudio(const AudioClipRef& audioClip, bool isBGM, bool loop,
                                 bool priority, int channel, bool mutiPlay, bool OverLap,
                                 float volumn, float pitch) {
    if (isBGM) {
        AudioSource* source = getChannel(channel);
        if (!source) return;
        if (source->isPlaying()) source->Stop();
        source->SetClip(audioClip);
        source->SetLoop(loop);
        // Music starts even when it is switched off, only at volume 0, so that onOffMusic has a
        // running track to fade in later.
        source->SetVolume(isMusicOn ? 1.0f : 0.0f);
        source->SetPitch(pitch);
        source->Play();
        LastchannelPlay = channel;
        return;
    }

    // Effects are dropped when sound is off, not played silently like music. The check for
    // channels protects the dereferences in TakeEffectChannel.
    if (!isSoundOn || channels.empty()) return;
    // Only the priority channels are searched for the clip; a copy on any other channel does not
    // hold this one back.
    if (!OverLap && AnyPlays(kPriorityFirst, kPriorityLast, audioClip)) return;
    const int taken = TakeEffectChannel(audioClip, priority, mutiPlay);
    if (taken < 0) return;
    AudioSource& source = *getChannel(taken);
    LastchannelPlay = taken;
    source.SetVolume(volumn);
    ApplyEffectPitch(source, pitch);
    source.Play();
    // Only effects that really started are recorded; music and the early returns above leave no
    // entry.
    startedSounds.Add({Time::frameCount(), taken, IdOf(audioClip)});
}

// Finds the id by comparing clips one by one, and gives -1 for a clip that is not in the table.
int SoundManagerBase::IdOf(const AudioClipRef& clip) const {
    for (const auto& [id, known] : soundsDic) {
        if (known == clip) return id;
    }
    return -1;
}

bool SoundManagerBase::AnyPlays(int first, int last, const AudioClipRef& clip) const {
    for (int ch = first; ch <= last; ++ch) {
        const AudioSource* source = getChannel(ch);
        if (source && source->isPlaying() && source->clip() == clip) return true;
    }
    return false;
}

// Returns a channel with the clip set and looping off, leaving volume, pitch and the start to
// playAudio. A priority effect always gets a channel; only a non-priority one can come back with
// -1.
int SoundManagerBase::TakeEffectChannel(const AudioClipRef& clip, bool priority, bool mutiPlay) {
    if (priority) {
        int taken = -1;
        for (int ch = kPriorityFirst; ch <= kPriorityLast && taken < 0; ++ch) {
            if (FreeOrSame(*getChannel(ch), clip, !mutiPlay)) taken = ch;
        }
        // Range leaves out its upper bound, so the + 1 is what lets the last channel be picked.
        if (taken < 0) taken = Random::Range(kStealFirst, kPriorityLast + 1);
        AudioSource& source = *getChannel(taken);
        source.Stop();
        source.SetLoop(false);
        source.SetClip(clip);
        return taken;
    }

    // A non-priority effect first looks for a free channel (or, when it must not play twice at
    // once, its own), then settles for restarting its own clip; it never interrupts another.
    int taken = -1;
    for (int ch = CHANNEL_SFX_START; ch <= CHANNEL_SFX_END && taken < 0; ++ch) {
        if (FreeOrSame(*getChannel(ch), clip, !mutiPlay)) taken = ch;
    }
    // This pass matters when mutiPlay is true, since the first one then refused channels playing
    // this clip. With mutiPlay false both passes apply the same test.
    for (int ch = CHANNEL_SFX_START; ch <= CHANNEL_SFX_END && taken < 0; ++ch) {
        if (FreeOrSame(*getChannel(ch), clip, true)) taken = ch;
    }
    if (taken < 0) return -1;
    AudioSource& source = *getChannel(taken);
    source.SetClip(clip);
    source.SetLoop(false);
    return taken;
}

void SoundManagerBase::ApplyEffectPitch(AudioSource& source, float pitch) const {
    // The effects share their mixer's pitch, so the last effect played sets it for all of them.
    if (AudioMixerGroup* group = source.outputAudioMixerGroup()) {
        group->audioMixer().SetFloat(AudioMixer::kMasterPitch, pitch);
    } else {
        source.SetPitch(pitch);
    }
}

void SoundManagerBase::playAudioClip(int channel, const AudioClipRef& /*audioClip*/) {
    if (AudioSource* source = getChannel(channel)) source->Play();
}

void SoundManagerBase::DimVolumn(int channel, float targetVolumn, float timeToMaxVolumn) {
    StartRoutine(IDimVolumn(channel, targetVolumn, timeToMaxVolumn));
}

// Music and effects both set LastchannelPlay, so this reaches whichever of them started last.
void SoundManagerBase::SetVolumnLastChannelPlay(float vol) {
    if (AudioSource* source = getChannel(LastchannelPlay)) source->SetVolume(vol);
}

// A nonzero duration returns at once and leaves the stop to the fade routine; zero stops the
// channel here.
void SoundManagerBase::stopBGM(int channel, float duration) {
    if (duration != 0) {
        StartRoutine(IStopBGM(channel, duration));
        return;
    }
    AudioSource* source = getChannel(channel);
    if (source && source->isPlaying()) source->Stop();
}

void SoundManagerBase::PauseBGM(int channel) {
    AudioSource* source = getChannel(channel);
    if (source && source->isPlaying()) source->Pause();
}

void SoundManagerBase::ResumeBGM(int channel) {
    // Resuming relies on a paused source reporting that it is not playing.
    AudioSource* source = getChannel(channel);
    if (source && !source->isPlaying()) source->UnPause();
}

void SoundManagerBase::Pause_All_BGM() {
    for (int ch = CHANNEL_MUSIC_1; ch <= CHANNEL_MUSIC_3; ++ch) PauseBGM(ch);
}

// The second and third music channels are resumed whatever is passed; the first only when it is
// the one given.
void SoundManagerBase::Resume_All_BGM(int channel) {
    ResumeBGM(channel);
    ResumeBGM(CHANNEL_MUSIC_2);
    ResumeBGM(CHANNEL_MUSIC_3);
}

void SoundManagerBase::stopSFX() {
    for (int ch = CHANNEL_SFX_START; ch <= CHANNEL_SFX_END; ++ch) {
        AudioSource* source = getChannel(ch);
        if (source && source->isPlaying()) source->Stop();
    }
}

void SoundManagerBase::onOffMusic() {
    // Flipped before any fade starts, because the routines read it: IDimVolumn gives up while
    // music is off, IFadeDown while it is on.
    isMusicOn = !isMusicOn;
    Prefs::SetInt(KEY_USER_MUSIC, isMusicOn ? 1 : 0);
    Prefs::Save();
    float* saved[] = {&vol1, &vol2, &vol3};
    for (int ch = CHANNEL_MUSIC_1; ch <= CHANNEL_MUSIC_3; ++ch) {
        AudioSource* source = getChannel(ch);
        if (!source) continue;
        float& vol = *saved[ch - CHANNEL_MUSIC_1];
        if (isMusicOn) {
            if (source->isPlaying()) DimVolumn(ch, vol, kMusicSwitchFade);
        } else {
            // Saved before the fade lowers it, so a channel at 0.4 goes down to 0 and returns to
            // 0.4 at the next switch on.
            vol = source->volume();
            if (source->isPlaying()) StartRoutine(IFadeDown(ch, 0.0f, kMusicSwitchFade));
        }
    }
}

void SoundManagerBase::onOffSound() {
    isSoundOn = !isSoundOn;
    Prefs::SetInt(KEY_USER_SOUND, isSoundOn ? 1 : 0);
    Prefs::Save();
    // Effects cut off here are not restarted when sound comes back on.
    if (!isSoundOn) stopSFX();
}

void SoundManagerBase::Pause_MBG_Action() {
    if (SoundManagerBase* manager = Instance()) manager->PauseBGM(CHANNEL_MUSIC_1);
}

void SoundManagerBase::Resume_MBG_Action() {
    if (SoundManagerBase* manager = Instance()) manager->ResumeBGM(CHANNEL_MUSIC_1);
}

// The fades re-read their channel after every wait: the manager's object may lose a channel
// between frames, and a fade must then end rather than touch a destroyed source.

Routine SoundManagerBase::IDimVolumn(int channel, float targetVolumn, float timeToMaxVolumn) {
    if (!isMusicOn) co_return;
    AudioSource* source = getChannel(channel);
    if (!source) co_return;
    // A volume never exceeds 1, so a higher target would keep the fade running forever.
    const float target = std::clamp(targetVolumn, 0.0f, 1.0f);
    // Starting from 0 is what makes the loop run; a target of 0 skips it and leaves the channel
    // silent.
    source->SetVolume(0);
    const double begin = Time::timeAsDouble();
    while (source->volume() < target) {
        co_await EndOfFrame();
        if (!(source = getChannel(channel))) co_return;
        // Music may have been switched off during the wait, and going on would raise the volume
        // again.
        if (!isMusicOn) {
            source->SetVolume(0);
            co_return;
        }
        // At fraction 1 std::lerp gives exactly the target, which is what ends the loop.
        source->SetVolume(std::lerp(0.0f, target, FadeFraction(begin, timeToMaxVolumn)));
    }
}

Routine SoundManagerBase::IFadeDown(int channel, float targetVolumn, float duration) {
    AudioSource* source = getChannel(channel);
    if (!source) co_return;
    const float from = source->volume();
    const double begin = Time::timeAsDouble();
    // Once music is back on, this fade must leave the volume alone, as onOffMusic has started a
    // rising one on the channel.
    while (!isMusicOn && source->volume() > targetVolumn) {
        co_await EndOfFrame();
        if (!(source = getChannel(channel)) || isMusicOn) co_return;
        source->SetVolume(std::lerp(from, targetVolumn, FadeFraction(begin, duration)));
    }
}

Routine SoundManagerBase::IStopBGM(int channel, float duration) {
    AudioSource* source = getChannel(channel);
    if (!source || !source->isPlaying()) co_return;
    const float from = source->volume();
    const double begin = Time::timeAsDouble();
    // The music switch plays no part here. A channel already at 0 skips the loop and is stopped
    // directly.
    while (source->volume() > 0) {
        co_await EndOfFrame();
        if (!(source = getChannel(channel))) co_return;
        source->SetVolume(std::lerp(from, 0.0f, FadeFraction(begin, duration)));
    }
    // The volume stays at 0 after this; playAudio sets it anew when the next track starts.
    source->Stop();
}

}  // namespace hb
