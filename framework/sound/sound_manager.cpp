#include "framework/sound/sound_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/random.h"

namespace hb {
namespace {

// Every shortcut plays as a priority effect at full volume and normal pitch.
void PlayEffect(SFX sound, bool mutiPlay) {
    if (SoundManagerBase* manager = SoundManagerBase::Instance()) {
        manager->play(static_cast<int>(sound), true, mutiPlay, true, 1.0f, 1.0f);
    }
}

// A uniform pick from first..last, both included.
SFX PickBetween(SFX first, SFX last) {
    return static_cast<SFX>(Random::Range(static_cast<int>(first), static_cast<int>(last) + 1));
}

void DimMusic(float target) {
    if (SoundManagerBase* manager = SoundManagerBase::Instance()) {
        manager->DimVolumn(SoundManagerBase::CHANNEL_MUSIC_1, target, 1.0f);
    }
}

}  // namespace

SoundManager::SoundManager() {
    audioMixer_Music = &AudioMixers::Music();
    audioMixer_SFX = &AudioMixers::SFX();
}

void SoundManager::Load() {
    LoadSound(kSFXNames);
}

void SoundManager::Play_SFX(SFX sound) {
    PlayEffect(sound, true);
}

// A click never plays twice at once: a second click restarts the first on its channel.
void SoundManager::Play_btnClick() {
    PlayEffect(SFX::btn_click, false);
}

void SoundManager::Play_Voice_hurt() {
    PlayEffect(PickBetween(SFX::voice_1, SFX::voice_5), false);
}

void SoundManager::Play_kick_punch() {
    PlayEffect(PickBetween(SFX::Kick1, SFX::punch2), false);
}

void SoundManager::Play_weapon() {
    Play_kick_punch();
}

void SoundManager::Play_GetHit() {
}

void SoundManager::PlayMusic(bool /*play*/) {
}

void SoundManager::MusicBG_UP() {
    DimMusic(1.0f);
}

void SoundManager::MusicBG_DOWN() {
    DimMusic(0.4f);
}

}  // namespace hb
