#pragma once

#include <array>
#include <string_view>

#include "framework/sound/sound_manager_base.h"

namespace hb {

// The game's sound ids. Each id's clip is the sound resource named exactly like the value.
enum class SFX : int {
    bongtrungcoc,
    bongvo1,
    bongvo2,
    btn_click,
    Kick1,
    Kick2,
    Kick3,
    punch,
    punch2,
    Laovaonhau,
    Lose,
    nembong1,
    nembong2,
    nuoc_no,
    voice_1,
    voice_2,
    voice_3,
    voice_4,
    voice_5,
    quaytrungslot,
    thungvo,
    Win,
    // The count of ids; a resource of this name is looked up too, like every other value.
    TOTAL,
};

inline constexpr int kSFXCount = static_cast<int>(SFX::TOTAL) + 1;

// The names of the SFX values in id order, so that index k names the clip of id k.
inline constexpr std::array<std::string_view, kSFXCount> kSFXNames = {
    "bongtrungcoc", "bongvo1",       "bongvo2", "btn_click",  "Kick1",   "Kick2",
    "Kick3",        "punch",         "punch2",  "Laovaonhau", "Lose",    "nembong1",
    "nembong2",     "nuoc_no",       "voice_1", "voice_2",    "voice_3", "voice_4",
    "voice_5",      "quaytrungslot", "thungvo", "Win",        "TOTAL",
};

// The game's sound manager: one clip per SFX id, played through the static shortcuts that
// gameplay code calls. The shortcuts do nothing when no sound manager is in the scene.
class SoundManager : public SoundManagerBase {
public:
    // Routes the channels to the game's music and effect mixers; a scene may reroute them before
    // the sounds are loaded.
    SoundManager();

    void Load() override;

    static void Play_SFX(SFX sound);
    static void Play_btnClick();
    // One of the five hurt voices, picked at random.
    static void Play_Voice_hurt();
    // One of the kicks and punches, picked at random.
    static void Play_kick_punch();
    static void Play_weapon();
    static void Play_GetHit();
    static void PlayMusic(bool play);
    // Fades the music of channel 0 in to full volume, or in to 0.4 under other sounds, over 1 s.
    static void MusicBG_UP();
    static void MusicBG_DOWN();
};

}  // namespace hb
