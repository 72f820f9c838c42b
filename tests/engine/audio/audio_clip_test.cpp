/*
 * Checks the ways a clip is made: decoded from WAV bytes, created silent, or loaded by name from a
 * resource folder. EncodeWav builds the images, which go straight to FromWav or to disk through a
 * SoundFolder, the sole resource root while it lives. A good image must give back its samples, and
 * a bad one a null clip and one logged error.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_fixture.h"
#include "engine/log.h"

namespace hb::test {
namespace {

TEST(AudioClip, DecodesPcmAndSkipsUnknownChunks) {
    // Both ends of the 16-bit range and the values around zero show that sign and byte order
    // survive. Six values make 6 mono or 3 stereo frames.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    struct Case {
        const char* what;
        int channels;
        int frequency;
        std::string_view extraTag;
        std::string_view extraBody;
        int frames;
    };
    const Case cases[] = {
        {"mono", 1, 8000, {}, {}, 6},
        {"stereo", 2, 44100, {}, {}, 3},
        // An odd-sized chunk is padded to an even size; the decoder must skip the pad byte.
        {"odd LIST chunk before data", 1, 22050, "LIST", "abc", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes =
            EncodeWav(samples, c.channels, c.frequency, 16, 1, c.extraTag, c.extraBody);
        AudioClipRef clip = AudioClip::FromWav("hit", bytes);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "hit");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->data(), samples);
        EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), static_cast<double>(c.frames) / c.frequency);
    }
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
    const std::vector<int16_t> samples(8, 7);
    std::vector<uint8_t> truncated = EncodeWav(samples);
    // Eight samples make 16 data bytes; after the cut 12 remain, while the chunk header still says
    // 16.
    truncated.resize(truncated.size() - 4);  // the data chunk now claims more than is there
    std::vector<uint8_t> noData = EncodeWav({});
    // Without samples the image ends in the data tag and a zero size, 4 + 4 bytes, so the format
    // chunk is now the last one.
    noData.resize(noData.size() - 8);  // drop the (empty) data chunk header
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"too short", {'R', 'I', 'F', 'F'}},
        {"8-bit", EncodeWav(samples, 1, 8000, 8)},
        {"float samples", EncodeWav(samples, 1, 8000, 16, 3)},
        {"three channels", EncodeWav(samples, 3)},
        {"zero sample rate", EncodeWav(samples, 1, 0)},
        {"chunk past the end", truncated},
        {"no data chunk", noData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the count of one error below is not a running total.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav("bad", c.bytes), nullptr);
        EXPECT_TRUE(log.Contains("\"bad\"")) << "the error names the clip";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST(AudioClip, CreateMakesSilenceOfTheGivenLength) {
    // The length is in frames, not values: 11025 frames of 2 channels hold 22050 values and last
    // 11025 / 22050 = 0.5 s.
    AudioClipRef clip = AudioClip::Create("quiet", 11025, 2, 22050);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->data().size(), 22050u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClip, LoadResolvesTheResourceOnceAndMissingOnesGiveNone) {
    SoundFolder folder;
    folder.WriteClip("btn_click", 0.25);
    folder.WriteClip("Sounds/Win", 1.0);

    AudioClipRef click = AudioClip::Load("btn_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "btn_click");
    EXPECT_DOUBLE_EQ(click->lengthAsDouble(), 0.25);
    EXPECT_EQ(AudioClip::Load("btn_click"), click) << "a second load shares the cached clip";
    EXPECT_EQ(AudioClip::Load("Sounds/Win")->name(), "Win");

    LogCapture log;
    EXPECT_EQ(AudioClip::Load("nope"), nullptr);
    EXPECT_TRUE(log.Contains("\"nope\""));

    // The cache follows the file, not the name: other roots give their own clip.
    SoundFolder other;
    // `other` is now the only root. It is destroyed before `folder`, so the saved roots are put
    // back in reverse order.
    other.WriteClip("btn_click", 0.5);
    AudioClipRef otherClick = AudioClip::Load("btn_click");
    ASSERT_NE(otherClick, nullptr);
    EXPECT_DOUBLE_EQ(otherClick->lengthAsDouble(), 0.5);
}

TEST(AudioClip, LoadOfAGarbledFileGivesNone) {
    SoundFolder folder;
    // Seven bytes end inside the RIFF size field. The file exists, so the failure comes from
    // decoding, not from the lookup.
    folder.WriteBytes("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace hb::test
