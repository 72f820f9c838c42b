/*
 * Checks that an audio source drives the voice it holds in the installed backend. Settings made on
 * the source are read back from the simulated voice, and stepping the scene with Frames moves
 * playback on by 1/60 s a frame. The tests also cover what stops or refuses playback, how voices
 * are shared out and handed on, and what happens when no backend is installed.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"

namespace hb::test {
namespace {

// A silent mono clip at 8000 frames a second: 0.5 s gives 4000 frames. A fraction of a frame is
// cut off.
AudioClipRef ClipOf(double seconds, std::string name = "clip") {
    return AudioClip::Create(std::move(name), static_cast<int>(seconds * 8000), 1, 8000);
}

class AudioSourceTest : public AudioTest {
protected:
    // Initialized after the AudioTest constructor has run, so the backend is already installed
    // when the source takes its voice. Being the first source of the scene, it gets voice 0.
    AudioSource& source = Make("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipOnItsVoiceWithItsSettings) {
    AudioMixer mixer("Test");
    source.SetClip(ClipOf(0.5));
    source.SetVolume(0.25f);
    source.SetPitch(2.0f);
    source.SetLoop(false);
    source.SetOutputAudioMixerGroup(&mixer.master());
    source.Play();

    const auto& v = backend.voice(source.voice());
    EXPECT_EQ(v.clip, source.clip());
    EXPECT_FLOAT_EQ(v.volume, 0.25f);
    EXPECT_FLOAT_EQ(v.pitch, 2.0f);
    EXPECT_EQ(v.group, &mixer.master());
    EXPECT_TRUE(source.isPlaying());
    // At pitch 2 the 0.5 s clip lasts 0.25 s, which is 15 frames of 1/60 s.
    Frames(15);  // half a second of clip at pitch 2
    EXPECT_FALSE(source.isPlaying());

    source.Stop();
    source.SetOutputAudioMixerGroup(nullptr);  // before the mixer goes
}

TEST_F(AudioSourceTest, MuteSilencesWithoutForgettingTheVolume) {
    source.SetClip(ClipOf(1));
    source.SetVolume(0.6f);
    source.SetMute(true);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(backend.voice(source.voice()).volume, 0.0f);
    source.SetVolume(0.8f);  // still muted
    EXPECT_FLOAT_EQ(backend.voice(source.voice()).volume, 0.0f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend.voice(source.voice()).volume, 0.8f);
    // Volume is capped at 1, so 3 reads back as 1.
    source.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
}

TEST_F(AudioSourceTest, ThingsThatStopOrRefusePlayback) {
    source.Play();  // no clip yet
    EXPECT_FALSE(source.isPlaying());

    AudioClipRef clip = ClipOf(1);
    source.SetClip(clip);
    source.Play();
    source.SetClip(clip);  // the same clip keeps playing
    EXPECT_TRUE(source.isPlaying());
    source.SetClip(ClipOf(1, "other"));
    EXPECT_FALSE(source.isPlaying()) << "a new clip stops the old one";

    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying()) << "disabling stops";
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "a disabled source cannot play";
    source.SetEnabled(true);

    source.gameObject().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "nor can one on an inactive object";
}

TEST_F(AudioSourceTest, PauseAndUnPauseGoThroughTheBackend) {
    source.SetClip(ClipOf(1));
    source.Play();
    // 30 frames play 0.5 s. The 60 frames spent paused add nothing, so the position is still 0.5 s
    // after UnPause.
    Frames(30);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    Frames(60);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(backend.position(source.voice()), 0.5, 1e-6);
}

TEST_F(AudioSourceTest, EachSourceHoldsAVoiceUntilDestroyed) {
    std::vector<AudioSource*> more;
    // Starts at 1 because the fixture's own source already holds voice 0; that is also why more[k]
    // holds voice k + 1.
    for (int k = 1; k < AudioBackend::kVoiceCount; ++k) {
        more.push_back(&Make("s" + std::to_string(k)).AddComponent<AudioSource>());
    }
    EXPECT_EQ(Audio::VoicesInUse(), AudioBackend::kVoiceCount);
    for (size_t k = 0; k < more.size(); ++k) EXPECT_EQ(more[k]->voice(), static_cast<int>(k + 1));

    {
        LogCapture log;
        AudioSource& extra = Make("extra").AddComponent<AudioSource>();
        // With the voices used up a source still gets made, but with voice -1 and a warning, and
        // its Play has no effect.
        EXPECT_EQ(extra.voice(), -1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        extra.SetClip(ClipOf(1));
        extra.Play();
        EXPECT_FALSE(extra.isPlaying());
    }

    // A destroyed source stops its voice and hands it to the next source made.
    more[3]->SetClip(ClipOf(1));
    more[3]->Play();
    const int freed = more[3]->voice();
    scene->DestroyImmediate(more[3]->gameObject());
    EXPECT_FALSE(backend.IsPlaying(freed));
    // The freed voice is the only one free, so the new source must get that very number.
    EXPECT_EQ(Make("late").AddComponent<AudioSource>().voice(), freed);
}

TEST_F(AudioSourceTest, WithNoBackendInstalledTheFallbackPlays) {
    // The source was given its voice under the other backend and keeps the number; its calls now
    // go to the fallback, which the scene's frames move on as well.
    Audio::Install(nullptr);
    source.SetClip(ClipOf(0.5));
    source.Play();
    EXPECT_TRUE(Audio::Fallback().IsPlaying(source.voice()));
    EXPECT_FALSE(backend.IsPlaying(source.voice()));
    Frames(30);
    EXPECT_FALSE(source.isPlaying());
    // Put back before teardown, where the fixture expects the scene to go while its backend is
    // installed.
    Audio::Install(&backend);
}

}  // namespace
}  // namespace hb::test
