/*
 * Checks that a mixer parameter is reached by name once it is exposed, that the master pitch is
 * exposed from the start, and that music and effects have mixers of their own.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(AudioMixer, OnlyExposedParametersAreReached) {
    AudioMixer mixer("Test");
    float value = -1;
    ASSERT_TRUE(mixer.GetFloat(AudioMixer::kMasterPitch, value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(mixer.master().pitch(), 1.0f);

    EXPECT_TRUE(mixer.SetFloat("Master.Pitch", 1.25f));
    EXPECT_FLOAT_EQ(mixer.master().pitch(), 1.25f);

    // A value that no parameter here holds, so a write by the failing GetFloat would show.
    value = -1;
    EXPECT_FALSE(mixer.SetFloat("Master.Volume", 0.5f));
    EXPECT_FALSE(mixer.GetFloat("Master.Volume", value));
    EXPECT_FLOAT_EQ(value, -1) << "an unknown parameter leaves the output alone";

    mixer.ExposeParameter("Master.Volume", 0.5f);
    EXPECT_TRUE(mixer.GetFloat("Master.Volume", value));
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(AudioMixer, TheGameHasSeparateMusicAndEffectMixers) {
    AudioMixerGroup& music = AudioMixers::Music();
    AudioMixerGroup& sfx = AudioMixers::SFX();
    EXPECT_EQ(music.name(), "Music");
    EXPECT_EQ(sfx.name(), "SFX");
    EXPECT_NE(&music.audioMixer(), &sfx.audioMixer());
    const float musicPitch = music.pitch();
    sfx.audioMixer().SetFloat(AudioMixer::kMasterPitch, musicPitch + 0.5f);
    EXPECT_FLOAT_EQ(music.pitch(), musicPitch);
    // The test does not own this mixer, so the changed pitch is set back to 1 for whatever uses it
    // next.
    sfx.audioMixer().SetFloat(AudioMixer::kMasterPitch, 1.0f);
}

}  // namespace
}  // namespace hb
