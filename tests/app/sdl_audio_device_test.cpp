// The sound device opens on a thread of its own; until it has, the game's voices run on the
// game's clock, and what they play when it opens is what the game has them playing.
#include "app/audio/sdl_mixer_backend.h"

#include <SDL_mixer.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"

namespace hb {
namespace {

TEST(SdlAudioDeviceTest, TheVoicesPlayingWhenTheDeviceOpensAreTheOnesThatSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const AudioClipRef clip = AudioClip::Create("tone", 44100, 1, 44100);
    SdlAudioDevice device;
    AudioBackend& voices = Audio::Backend();
    // Before the device has been seen open: the calls land on the game's clock.
    voices.SetLoop(0, true);
    voices.Play(0, clip);
    voices.Play(1, clip);
    voices.Stop(1);
    voices.Play(2, clip);
    voices.Pause(2);
    EXPECT_TRUE(voices.IsPlaying(0));
    EXPECT_FALSE(voices.IsPlaying(1));
    EXPECT_FALSE(voices.IsPlaying(2));

    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!device.Poll()) {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the dummy device never opened";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "the dummy device did not open";
    EXPECT_EQ(Mix_Playing(0), 1);  // looping since before the device opened
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_EQ(Mix_Playing(1), 0);  // stopped before the device opened: stays silent
    EXPECT_EQ(Mix_Playing(2), 1);  // paused: held on its channel, ready to resume
    EXPECT_EQ(Mix_Paused(2), 1);
    voices.UnPause(2);
    EXPECT_EQ(Mix_Paused(2), 0);
    voices.Play(3, clip);  // once open, a play goes straight to the device
    EXPECT_EQ(Mix_Playing(3), 1);
    EXPECT_TRUE(voices.IsPlaying(3));
}

}  // namespace
}  // namespace hb
