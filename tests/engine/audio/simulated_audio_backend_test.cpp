#include "engine/audio/simulated_audio_backend.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_mixer.h"

namespace hb::test {
namespace {

// 8 kHz clips of an exact length in seconds.
AudioClipRef ClipOf(double seconds) {
    return AudioClip::Create("clip", static_cast<int>(seconds * 8000), 1, 8000);
}

// Installed, since mixers report their changes to the installed backend.
class SimulatedAudioBackendTest : public AudioTest {
protected:
    // The frame on which voice 0 stops playing, counted from now; -1 if it still plays after
    // `limit` frames.
    int FramesUntilSilent(int limit = 600) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (!backend.IsPlaying(0)) return n;
        }
        return -1;
    }
};

TEST_F(SimulatedAudioBackendTest, PlayingEndsWhenTheClipHasRunItsLengthOverPitch) {
    struct Case {
        const char* what;
        double seconds;
        float pitch;
        int silentOnFrame;
    };
    const Case cases[] = {
        {"half a second at pitch 1", 0.5, 1.0f, 30},
        {"one second at pitch 2", 1.0, 2.0f, 30},
        {"a quarter second at pitch 0.5", 0.25, 0.5f, 30},
        {"a negative pitch plays backwards just as long", 0.5, -1.0f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.SetPitch(0, c.pitch);
        backend.Play(0, ClipOf(c.seconds));
        EXPECT_TRUE(backend.IsPlaying(0));
        EXPECT_EQ(FramesUntilSilent(), c.silentOnFrame);
    }
}

TEST_F(SimulatedAudioBackendTest, RunsOnRealTimeWhenGameTimeStands) {
    Time::SetTimeScale(0);
    backend.Play(0, ClipOf(0.5));
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(SimulatedAudioBackendTest, LoopingNeverEndsAndTurningItOffLetsThePassFinish) {
    backend.SetLoop(0, true);
    backend.Play(0, ClipOf(0.5));
    Frames(75);  // two and a half passes
    EXPECT_TRUE(backend.IsPlaying(0));
    EXPECT_NEAR(backend.position(0), 0.25, 1e-6);
    backend.SetLoop(0, false);
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(SimulatedAudioBackendTest, PauseHoldsThePlaceAndReadsAsNotPlaying) {
    backend.Play(0, ClipOf(1.0));
    Frames(30);
    backend.Pause(0);
    EXPECT_FALSE(backend.IsPlaying(0));
    Frames(120);
    backend.UnPause(0);
    EXPECT_TRUE(backend.IsPlaying(0));
    EXPECT_EQ(FramesUntilSilent(), 30);

    // A voice that does not play cannot be paused, so unpausing it later plays nothing.
    backend.Pause(0);
    backend.UnPause(0);
    EXPECT_FALSE(backend.IsPlaying(0));
}

TEST_F(SimulatedAudioBackendTest, MasterPauseHoldsEveryVoiceButKeepsThemPlaying) {
    backend.Play(0, ClipOf(0.5));
    Frames(15);
    backend.SetMasterPause(true);
    Frames(120);
    EXPECT_TRUE(backend.IsPlaying(0));
    backend.SetMasterPause(false);
    EXPECT_EQ(FramesUntilSilent(), 15);
}

TEST_F(SimulatedAudioBackendTest, StopAndReplayRestartFromTheBeginning) {
    AudioClipRef clip = ClipOf(0.5);
    backend.Play(0, clip);
    Frames(20);
    backend.Play(0, clip);
    EXPECT_EQ(backend.voice(0).playCount, 2);
    EXPECT_EQ(FramesUntilSilent(), 30);

    backend.Play(0, clip);
    backend.Stop(0);
    EXPECT_FALSE(backend.IsPlaying(0));
    backend.Play(0, nullptr);  // only stops
    EXPECT_EQ(backend.voice(0).playCount, 3);
}

TEST_F(SimulatedAudioBackendTest, GroupPitchMultipliesAndAChangeAppliesFromThenOn) {
    AudioMixer mixer("Test");
    mixer.SetFloat(AudioMixer::kMasterPitch, 2.0f);
    backend.SetOutputGroup(0, &mixer.master());
    backend.SetPitch(0, 1.5f);
    EXPECT_FLOAT_EQ(backend.effectivePitch(0), 3.0f);

    // Half of a 1 s clip at speed 1, then the rest at speed 2: it ends 0.25 s later.
    mixer.SetFloat(AudioMixer::kMasterPitch, 1.0f / 1.5f);
    backend.Play(0, ClipOf(1.0));
    Frames(30);
    EXPECT_NEAR(backend.position(0), 0.5, 1e-6);
    mixer.SetFloat(AudioMixer::kMasterPitch, 2.0f / 1.5f);
    EXPECT_EQ(FramesUntilSilent(), 15);

    backend.SetOutputGroup(0, nullptr);  // before the mixer goes
}

TEST_F(SimulatedAudioBackendTest, VoicesOutOfRangeAreIgnored) {
    backend.Play(-1, ClipOf(1));
    backend.Play(AudioBackend::kVoiceCount, ClipOf(1));
    EXPECT_FALSE(backend.IsPlaying(-1));
    EXPECT_FALSE(backend.IsPlaying(AudioBackend::kVoiceCount));
    EXPECT_EQ(backend.voice(99).playCount, 0);
}

}  // namespace
}  // namespace hb::test
