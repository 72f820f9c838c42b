/*
 * Checks the sound manager by watching its ten channels: 0 to 2 are routed to the music mixer, 3
 * to 9 to the effects mixer. Effects with priority go to 4 to 9 and those without to 3 to 5, so 4
 * and 5 are shared. Play counts, clip names and volumes are read per channel, and fades are
 * followed in frames, sixty to the second. A manager needs Load before it has channels. The music
 * and sound switches come from the preference store, so tests set stored values before
 * MakeManager.
 */
#include "framework/sound/sound_manager.h"

#include <array>
#include <functional>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/random.h"

namespace hb::test {
namespace {

using SM = SoundManagerBase;

class SoundManagerTest : public AudioTest {
protected:
    SoundManagerTest() {
        Prefs::Install(&store);
        // A fixed seed makes the random channel and sound choices the same on each run.
        Random::InitState(7);
        // The game's mixers outlive every test; start each one at the neutral pitch.
        AudioMixers::Music().audioMixer().SetFloat(AudioMixer::kMasterPitch, 1.0f);
        AudioMixers::SFX().audioMixer().SetFloat(AudioMixer::kMasterPitch, 1.0f);
        // Every sound but the count marker, each a second long; the click is short.
        for (std::string_view name : kSFXNames) {
            if (name != "TOTAL") folder.WriteClip(std::string(name), 1.0);
        }
        folder.WriteClip("btn_click", 0.3);
    }
    ~SoundManagerTest() override {
        // The scene belongs to the base fixture and would otherwise be destroyed after store and
        // folder, which are members here. Ending it first lets the manager go while its
        // preferences are still installed.
        scene.reset();
        Prefs::Install(nullptr);
    }

    // With load false the manager exists but has no channels, the state between creation and
    // loading.
    SoundManager& MakeManager(bool load = true) {
        m = &Make("SoundManager").AddComponent<SoundManager>();
        if (load) m->Load();
        return *m;
    }
    // Dereferences without a check: the manager must be loaded and the channel must be 0 to 9.
    AudioSource& Ch(int channel) { return *m->getChannel(channel); }
    // The count rises with each start, so it shows a restart of a clip that was already playing,
    // which isPlaying cannot.
    int Plays(int channel) { return backend.voice(Ch(channel).voice()).playCount; }
    std::string On(int channel) {
        const AudioClipRef& clip = Ch(channel).clip();
        return clip ? clip->name() : "";
    }
    std::array<int, SM::MAX_CHANNELS> AllPlays() {
        std::array<int, SM::MAX_CHANNELS> plays{};
        for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) plays[static_cast<size_t>(ch)] = Plays(ch);
        return plays;
    }
    static int Id(SFX sound) { return static_cast<int>(sound); }

    MemoryPreferenceStore store;
    SoundFolder folder;
    // Owned by the scene; it dangles once the manager's object is destroyed, until MakeManager
    // sets it again.
    SoundManager* m = nullptr;
};

TEST_F(SoundManagerTest, LoadMakesTenRoutedChannelsAndOneClipPerId) {
    LogCapture log;
    SoundManager& manager = MakeManager();
    EXPECT_EQ(SM::Instance(), &manager);
    EXPECT_TRUE(manager.isInit);

    std::vector<AudioSource*> sources;
    manager.gameObject().GetComponents(sources);
    ASSERT_EQ(sources.size(), 10u);
    for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) {
        EXPECT_EQ(manager.getChannel(ch), sources[static_cast<size_t>(ch)]);
        EXPECT_EQ(Ch(ch).outputAudioMixerGroup(),
                  ch < 3 ? &AudioMixers::Music() : &AudioMixers::SFX())
            << "channel " << ch;
    }
    EXPECT_EQ(manager.getChannel(-1), nullptr);
    EXPECT_EQ(manager.getChannel(10), nullptr);

    // One entry for each name: 22 real sounds and the TOTAL marker, which has no file.
    ASSERT_EQ(manager.soundsDic.size(), 23u);
    for (int id = 0; id < Id(SFX::TOTAL); ++id) {
        ASSERT_NE(manager.soundsDic[id], nullptr) << kSFXNames[static_cast<size_t>(id)];
        EXPECT_EQ(manager.soundsDic[id]->name(), kSFXNames[static_cast<size_t>(id)]);
    }
    // The name table is indexed by the enum's value, so a name out of order would give a sound the
    // wrong clip; these two spot-check the order.
    EXPECT_EQ(kSFXNames[static_cast<size_t>(Id(SFX::voice_1))], "voice_1");
    EXPECT_EQ(kSFXNames[static_cast<size_t>(Id(SFX::Win))], "Win");

    // The missing resource is kept as no clip and plays nothing.
    EXPECT_TRUE(log.Contains("\"TOTAL\""));
    EXPECT_EQ(manager.soundsDic.at(Id(SFX::TOTAL)), nullptr);
    SoundManager::Play_SFX(SFX::TOTAL);
    manager.playMusic(Id(SFX::TOTAL), true);
    EXPECT_EQ(AllPlays(), (std::array<int, 10>{}));

    manager.LoadSound(kSFXNames);  // a second load changes nothing
    sources.clear();
    manager.gameObject().GetComponents(sources);
    EXPECT_EQ(sources.size(), 10u);
}

TEST_F(SoundManagerTest, ShortcutsAreSafeWithoutAManagerOrBeforeLoading) {
    SoundManager::Play_SFX(SFX::Win);
    SoundManager::Play_btnClick();
    SoundManager::MusicBG_DOWN();
    SoundManager::Pause_MBG_Action();
    MakeManager(false);
    SoundManager::Play_SFX(SFX::Win);
    SoundManager::Play_kick_punch();
    EXPECT_TRUE(m->channels.empty());
    EXPECT_EQ(backend.voice(0).playCount, 0);
}

TEST_F(SoundManagerTest, SwitchesComeFromTheStoreAndAFirstRunWritesBoth) {
    struct Case {
        const char* what;
        std::optional<int> music, sound;
        bool musicOn, soundOn;
    };
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, true, true},
        {"both on", 1, 1, true, true},
        {"both off", 0, 0, false, false},
        {"sound off", 1, 0, true, false},
        {"music off", 0, 1, false, true},
        // Only a stored music switch counts as a previous run; the sound switch then reads off.
        {"music alone", 1, std::nullopt, true, false},
        {"sound alone is a first run", std::nullopt, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        if (c.music) store.SetInt("music", *c.music);
        if (c.sound) store.SetInt("sound", *c.sound);
        MakeManager();
        EXPECT_EQ(m->isMusicOn, c.musicOn);
        EXPECT_EQ(m->isSoundOn, c.soundOn);
        EXPECT_FALSE(m->paused);
        // A missing music switch marks a first run, which writes 1 for both, even over a stored
        // sound value of 0. The default of -1 tells a missing entry from a stored 0.
        if (!c.music) {
            EXPECT_EQ(store.GetInt("music", -1), 1);
            EXPECT_EQ(store.GetInt("sound", -1), 1);
        }
        // Frees the singleton slot, or the next case's manager would be a duplicate.
        scene->DestroyImmediate(m->gameObject());
    }
}

TEST_F(SoundManagerTest, SevenEffectsInOneFrameFillFourToNineThenTakeOverOneOfSixToNine) {
    MakeManager();
    std::set<int> taken;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) Ch(ch).Stop();
        Random::InitState(seed);
        for (int k = 0; k < 6; ++k) SoundManager::Play_SFX(static_cast<SFX>(k));
        for (int k = 0; k < 6; ++k) EXPECT_EQ(On(4 + k), kSFXNames[static_cast<size_t>(k)]);
        const auto before = AllPlays();

        // Draws the number the manager is about to draw, then restores the generator so that the
        // manager gets the same one. This holds only if the manager's first draw is Range(6, 10),
        // whose upper end is excluded.
        const RandomState state = Random::GetState();
        const int drawn = Random::Range(6, 10);
        Random::SetState(state);
        SoundManager::Play_SFX(SFX::Kick3);

        const auto after = AllPlays();
        ASSERT_EQ(m->LastchannelPlay, drawn);
        EXPECT_EQ(On(drawn), "Kick3");
        for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) {
            const size_t i = static_cast<size_t>(ch);
            EXPECT_EQ(after[i] - before[i], ch == drawn ? 1 : 0) << "channel " << ch;
        }
        EXPECT_EQ(On(4), "bongtrungcoc");
        EXPECT_EQ(On(5), "bongvo1");
        EXPECT_EQ(Plays(3), 0) << "priority effects leave channel 3 alone";
        taken.insert(drawn);
    }
    EXPECT_EQ(taken, (std::set<int>{6, 7, 8, 9}));
}

TEST_F(SoundManagerTest, ARepeatedClickRestartsOnItsOwnChannel) {
    MakeManager();
    SoundManager::Play_btnClick();
    // Five frames are about 0.08 seconds, so the 0.3 second click is still playing when it is
    // asked for again.
    Frames(5);
    SoundManager::Play_btnClick();
    EXPECT_EQ(Plays(4), 2);
    EXPECT_EQ(Plays(5), 0);
    EXPECT_NEAR(backend.position(Ch(4).voice()), 0.0, 1e-9) << "restarted from the beginning";

    // Behind another effect the click takes the next channel, and again restarts there.
    SoundManager::Play_SFX(SFX::Win);
    // The click is still on channel 4, so it restarts there and leaves Win on 5.
    SoundManager::Play_btnClick();
    EXPECT_EQ(On(5), "Win");
    EXPECT_EQ(Plays(4), 3);

    // Effects that may play many times at once spread over channels instead.
    SoundManager::Play_SFX(SFX::Lose);
    SoundManager::Play_SFX(SFX::Lose);
    EXPECT_EQ(On(6), "Lose");
    EXPECT_EQ(On(7), "Lose");
}

TEST_F(SoundManagerTest, NonPriorityEffectsUseThreeToFiveAndAreDroppedWhenThoseAreBusy) {
    MakeManager();
    const int a = Id(SFX::nembong1);
    const int b = Id(SFX::nembong2);
    struct Step {
        int id;
        bool mutiPlay;
        int channel;  // -1: dropped
    };
    const Step steps[] = {
        {a, true, 3},   {a, true, 4},
        {a, true, 5},   {b, true, -1},  // every channel plays another clip
        {b, false, -1},                 // likewise when it may not play twice
        {a, true, 3},                   // busy, but its own clip may be restarted
        {a, false, 3},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        const Step& s = steps[k];
        const auto before = AllPlays();
        // A dropped effect must leave LastchannelPlay untouched, so it keeps naming the last
        // channel that started a sound.
        const int lastBefore = m->LastchannelPlay;
        // The second argument is the priority: false keeps the effect on channels 3 to 5. The
        // fourth allows overlap, so a clip already playing is no reason to refuse.
        m->play(s.id, false, s.mutiPlay, true, 1.0f, 1.0f);
        const auto after = AllPlays();
        for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) {
            const size_t i = static_cast<size_t>(ch);
            EXPECT_EQ(after[i] - before[i], ch == s.channel ? 1 : 0) << "channel " << ch;
        }
        EXPECT_EQ(m->LastchannelPlay, s.channel < 0 ? lastBefore : s.channel);
    }
    // Once channel 4 has finished, a new effect takes it.
    Ch(4).Stop();
    m->play(b, false, true, true, 1.0f, 1.0f);
    EXPECT_EQ(m->LastchannelPlay, 4);
    EXPECT_EQ(On(4), "nembong2");
}

TEST_F(SoundManagerTest, WithoutOverlapAnEffectPlayingOnFourToNineIsNotStartedAgain) {
    MakeManager();
    const int id = Id(SFX::nuoc_no);
    m->play(id, false, true, false, 1.0f, 1.0f);  // channel 3 is not checked
    m->play(id, true, true, false, 1.0f, 1.0f);
    EXPECT_EQ(Plays(3), 1);
    EXPECT_EQ(Plays(4), 1);
    // Refused now that the clip is on channel 4: there is no second start on 5, and
    // LastchannelPlay keeps 4.
    m->play(id, true, true, false, 1.0f, 1.0f);
    EXPECT_EQ(Plays(5), 0);
    EXPECT_EQ(m->LastchannelPlay, 4);
    Frames(60);  // the one-second clip has ended
    m->play(id, true, true, false, 1.0f, 1.0f);
    EXPECT_EQ(m->LastchannelPlay, 4);
    EXPECT_EQ(Plays(4), 2);
}

TEST_F(SoundManagerTest, EffectVolumeAndPitchGoToTheChannelAndItsMixer) {
    MakeManager();
    m->playMusic(Id(SFX::Win), true);
    // Volume is set on the channel, but pitch on the effects mixer, so it reaches all effects
    // there while music, on another mixer, stays at 1.
    m->play(Id(SFX::Lose), true, true, true, 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(Ch(4).volume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioMixers::SFX().pitch(), 1.5f);
    EXPECT_FLOAT_EQ(backend.effectivePitch(Ch(4).voice()), 1.5f);
    EXPECT_FLOAT_EQ(backend.effectivePitch(Ch(0).voice()), 1.0f) << "music keeps its pitch";
    Frames(40);  // one second of clip at 1.5 times the speed
    EXPECT_FALSE(Ch(4).isPlaying());
    EXPECT_TRUE(Ch(0).isPlaying());
}

TEST_F(SoundManagerTest, StoredSoundOffSilencesEffectsUntilSwitchedOn) {
    store.SetInt("music", 1);
    store.SetInt("sound", 0);
    MakeManager();
    SoundManager::Play_SFX(SFX::Win);
    SoundManager::Play_btnClick();
    m->play(Id(SFX::Lose), false, true, true, 1.0f, 1.0f);
    EXPECT_EQ(AllPlays(), (std::array<int, 10>{}));

    m->onOffSound();
    EXPECT_TRUE(m->isSoundOn);
    EXPECT_EQ(store.GetInt("sound"), 1);
    for (int k = 0; k < 4; ++k) SoundManager::Play_SFX(static_cast<SFX>(k));  // 4 to 7
    m->play(Id(SFX::Lose), false, true, true, 1.0f, 1.0f);                    // 3
    EXPECT_EQ(Plays(3), 1);
    EXPECT_EQ(Plays(4), 1);

    // Switching off silences the low effect channels at once and stores the choice.
    m->onOffSound();
    EXPECT_FALSE(m->isSoundOn);
    EXPECT_EQ(store.GetInt("sound", -1), 0);
    for (int ch = 3; ch <= 5; ++ch) EXPECT_FALSE(Ch(ch).isPlaying()) << "channel " << ch;
    // The stop covers 3 to 5; an effect already running on 6 goes on.
    EXPECT_TRUE(Ch(6).isPlaying());
}

TEST_F(SoundManagerTest, MusicDownDropsToSilenceThenFadesToFortyPercentOverASecond) {
    MakeManager();
    m->playMusic(Id(SFX::Win), true);
    ASSERT_TRUE(Ch(0).isPlaying());
    EXPECT_TRUE(Ch(0).loop());
    EXPECT_FLOAT_EQ(Ch(0).volume(), 1.0f);

    // The fade starts from 0, not from the current volume: half a second in it stands at 0.2, half
    // of the 0.4 target.
    SoundManager::MusicBG_DOWN();
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.0f);
    Frames(30);
    EXPECT_NEAR(Ch(0).volume(), 0.2f, 1e-4);
    Frames(30);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.4f);
    Frames(30);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.4f) << "the fade has ended at its target";

    SoundManager::MusicBG_UP();
    Frames(60);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 1.0f);
    EXPECT_TRUE(Ch(0).isPlaying());
}

TEST_F(SoundManagerTest, FadesCompleteAtOnceWhileTheClockStands) {
    MakeManager();
    m->playMusic(Id(SFX::Win), true);
    // With no time passing, a timed fade would stay at its start and stopBGM would never reach its
    // stop, so both are finished on the next frame whatever their length.
    Time::SetTimeScale(0);
    SoundManager::MusicBG_DOWN();
    Frames(1);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.4f);
    m->stopBGM(0, 2.0f);
    Frames(1);
    EXPECT_FALSE(Ch(0).isPlaying());
}

TEST_F(SoundManagerTest, MusicSwitchFadesPlayingChannelsDownAndBackToTheirVolumes) {
    MakeManager();
    m->playMusic(Id(SFX::Win), true);
    // The arguments after the id are the fade-in seconds, the channel, the target volume and
    // whether to restart a clip already running.
    m->playMusic(Id(SFX::Lose), 0.0f, 1, 0.6f, false);
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.6f);

    m->onOffMusic();
    EXPECT_FALSE(m->isMusicOn);
    EXPECT_EQ(store.GetInt("music", -1), 0);
    // The volumes of channels 0 and 1 are saved in vol1 and vol2 before the fade moves them;
    // switching music on again brings them back.
    EXPECT_FLOAT_EQ(m->vol1, 1.0f);
    EXPECT_FLOAT_EQ(m->vol2, 0.6f);
    // Half of the 0.5 second fade: 1.0 is down to 0.5 and 0.6 to 0.3.
    Frames(15);
    EXPECT_NEAR(Ch(0).volume(), 0.5f, 1e-4);
    EXPECT_NEAR(Ch(1).volume(), 0.3f, 1e-4);
    Frames(15);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.0f);
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.0f);
    EXPECT_TRUE(Ch(0).isPlaying()) << "switched-off music keeps playing, silently";

    // Music started or brought up while switched off stays silent.
    SoundManager::MusicBG_UP();
    m->playMusic(Id(SFX::Laovaonhau), true);
    Frames(30);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 0.0f);
    // Started while music is off, so this clip is silent until the switch below brings channel 0
    // back to 1.0.
    m->playMusic(Id(SFX::Win), true);

    m->onOffMusic();
    EXPECT_EQ(store.GetInt("music", -1), 1);
    Frames(30);
    EXPECT_FLOAT_EQ(Ch(0).volume(), 1.0f);
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.6f);
}

TEST_F(SoundManagerTest, StopBGMFadesOutAndStopsOrStopsAtOnce) {
    MakeManager();
    m->playMusic(Id(SFX::Win), true);
    m->stopBGM(0, 0.5f);
    Frames(15);
    EXPECT_NEAR(Ch(0).volume(), 0.5f, 1e-4);
    EXPECT_TRUE(Ch(0).isPlaying());
    Frames(15);
    EXPECT_FALSE(Ch(0).isPlaying());

    m->playMusic(Id(SFX::Win), true);
    // No frame follows: a fade of zero seconds has to stop the channel within the call.
    m->stopBGM(0, 0.0f);
    EXPECT_FALSE(Ch(0).isPlaying());
}

TEST_F(SoundManagerTest, PlayMusicOnAChannelKeepsARunningClipUnlessToldToRestart) {
    MakeManager();
    const int win = Id(SFX::Win);
    m->playMusic(win, 0.0f, 1, 0.7f, false);
    EXPECT_TRUE(Ch(1).loop());
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.7f);
    EXPECT_EQ(m->LastchannelPlay, 1);
    Frames(10);
    m->playMusic(win, 0.0f, 1, 0.7f, false);
    EXPECT_EQ(Plays(1), 1);
    m->playMusic(win, 0.0f, 1, 0.7f, true);
    EXPECT_EQ(Plays(1), 2);

    // A different clip replaces the running one even though restart is false, and fades in from 0
    // to 0.5 over one second.
    m->playMusic(Id(SFX::Lose), 1.0f, 1, 0.5f, false);
    EXPECT_EQ(On(1), "Lose");
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(Ch(1).volume(), 0.5f);
}

TEST_F(SoundManagerTest, PauseAndResumeOfTheMusicChannels) {
    MakeManager();
    m->playMusic(Id(SFX::Win), false);
    m->playMusic(Id(SFX::Lose), 0.0f, 1, 1.0f, false);
    Frames(30);
    // This pair acts on channel 0 and leaves 1 alone, whereas the All_BGM pair covers channel 1
    // too.
    SoundManager::Pause_MBG_Action();
    EXPECT_FALSE(Ch(0).isPlaying());
    EXPECT_TRUE(Ch(1).isPlaying());
    m->Pause_All_BGM();
    EXPECT_FALSE(Ch(1).isPlaying());
    // A second passes during the pause, yet the position must still read 0.5, the 30 frames played
    // before it.
    Frames(60);
    SoundManager::Resume_MBG_Action();
    EXPECT_TRUE(Ch(0).isPlaying());
    EXPECT_NEAR(backend.position(Ch(0).voice()), 0.5, 1e-6);
    m->Resume_All_BGM(0);
    EXPECT_TRUE(Ch(1).isPlaying());
    Frames(30);  // the unlooped clip ends where it would have without the pause
    EXPECT_FALSE(Ch(0).isPlaying());
}

TEST_F(SoundManagerTest, RandomFightSoundsPickEveryOneOfTheirSet) {
    struct Case {
        const char* what;
        std::function<void()> shortcut;
        SFX first, last;
    };
    const Case cases[] = {
        {"hurt voice", SoundManager::Play_Voice_hurt, SFX::voice_1, SFX::voice_5},
        {"kick or punch", SoundManager::Play_kick_punch, SFX::Kick1, SFX::punch2},
        {"weapon", SoundManager::Play_weapon, SFX::Kick1, SFX::punch2},
    };
    MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> heard;
        for (int k = 0; k < 200; ++k) {
            c.shortcut();
            // LastchannelPlay leads to the sound just started wherever it went, also once the
            // channels are full and one is taken over.
            heard.insert(On(m->LastchannelPlay));
        }
        std::set<std::string> expected;
        // Relies on the enum values of a set being consecutive; both ends are included.
        for (int id = Id(c.first); id <= Id(c.last); ++id) {
            expected.insert(std::string(kSFXNames[static_cast<size_t>(id)]));
        }
        EXPECT_EQ(heard, expected);
        for (int ch = 0; ch < SM::MAX_CHANNELS; ++ch) Ch(ch).Stop();
    }
}

}  // namespace
}  // namespace hb::test
