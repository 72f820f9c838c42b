/*
 * Checks the generated sound clips as files, then the writer, filter and oscillator on their own.
 * The fixture renders the whole set once through WriteAllSfx and keeps the raw bytes by id; the
 * file tests decode them with the small readers below and judge header, loudness, length and
 * likeness. kGameIds is the reference for order and names, and its last entry, TOTAL, is a silent
 * clip that the loudness and likeness checks treat apart. The remaining tests feed samples or
 * tones straight into the code and need no rendered set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sfx/buffer.h"
#include "tools/sfx/catalog.h"
#include "tools/sfx/filter.h"
#include "tools/sfx/oscillator.h"
#include "tools/sfx/wav_writer.h"

namespace hb::sfx {
namespace {

// The sound manager loads clip k of this list for sound id k, by exact resource name.
const std::vector<std::string> kGameIds = {
    "bongtrungcoc", "bongvo1",       "bongvo2", "btn_click",  "Kick1",   "Kick2",
    "Kick3",        "punch",         "punch2",  "Laovaonhau", "Lose",    "nembong1",
    "nembong2",     "nuoc_no",       "voice_1", "voice_2",    "voice_3", "voice_4",
    "voice_5",      "quaytrungslot", "thungvo", "Win",        "TOTAL"};

// Empty parts in the middle are kept, but a trailing comma adds none: "a,,b" gives three parts and
// "a,b," gives two. A doubled comma in the build's list therefore fails the comparison.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
    return parts;
}

// Little-endian, lowest byte first: 44 AC 00 00 in hex reads as 0xAC44, or 44100. The top byte is
// widened to unsigned before its shift, since as a plain int a value of 0x80 or more would reach
// the sign bit. The caller makes sure that four bytes exist at this offset.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint16_t ReadU16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::string ReadTag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// A file that cannot be opened gives an empty vector and no error; the size check in the header
// test is what turns that into a failure.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Skips the 44-byte header whose layout the header test verifies. The bound needs both bytes of a
// sample, so an odd last byte is dropped, and 46 bytes give exactly one sample.
std::vector<std::int16_t> PcmSamples(const std::vector<std::uint8_t>& wav) {
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(ReadU16(wav, at)));
    }
    return samples;
}

// Renders the whole set once per test process into a private directory, as the build does.
class SfxFiles : public ::testing::Test {
protected:
    // The process id in the path keeps test processes running at the same time out of each other's
    // files. WriteAllSfx returns something empty when all went well, hence the check.
    static void SetUpTestSuite() {
        root_ =
            std::filesystem::temp_directory_path() / ("hb_sfx_test_" + std::to_string(::getpid()));
        ASSERT_TRUE(WriteAllSfx(root_ / "first").empty());
        for (const std::string& id : kGameIds) {
            files_[id] = ReadFile(root_ / "first" / (id + ".wav"));
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(root_); }

    // One channel means one sample per frame, so 22050 samples last 0.5 s. An id that was never
    // rendered counts as 0 s.
    static double Seconds(const std::string& id) {
        return static_cast<double>(PcmSamples(files_[id]).size()) / 44100.0;
    }

    static inline std::filesystem::path root_;
    static inline std::map<std::string, std::vector<std::uint8_t>> files_;
};

// Comparing whole vectors makes order and length count too, so two swapped clips fail just as a
// missing one does.
TEST(SfxCatalog, NamesEveryGameIdInOrderAndMatchesTheBuildOutputs) {
    std::vector<std::string> names;
    for (const SfxRecipe& recipe : SfxCatalog()) names.emplace_back(recipe.name);
    EXPECT_EQ(names, kGameIds);
    // The build lists its outputs separately; a clip missing there would never be refreshed.
    EXPECT_EQ(SplitCommas(HB_SFX_BUILD_NAMES), kGameIds);
}

TEST_F(SfxFiles, EveryIdIsA16BitMonoPcmWave) {
    for (const std::string& id : kGameIds) {
        SCOPED_TRACE(id);
        const std::vector<std::uint8_t>& wav = files_[id];
        // The header plus one sample. It has to stop the test, because the readers below index
        // without checking bounds.
        ASSERT_GE(wav.size(), 46u);
        EXPECT_EQ(ReadTag(wav, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, 8 bytes; the data size at the end
        // leaves out the whole 44-byte header.
        EXPECT_EQ(ReadU32(wav, 4), wav.size() - 8);
        EXPECT_EQ(ReadTag(wav, 8), "WAVE");
        EXPECT_EQ(ReadTag(wav, 12), "fmt ");
        EXPECT_EQ(ReadU32(wav, 16), 16u);
        EXPECT_EQ(ReadU16(wav, 20), 1);  // PCM.
        EXPECT_EQ(ReadU16(wav, 22), 1);  // Mono.
        EXPECT_EQ(ReadU32(wav, 24), 44100u);
        EXPECT_EQ(ReadU32(wav, 28), 44100u * 2);
        EXPECT_EQ(ReadU16(wav, 32), 2);
        EXPECT_EQ(ReadU16(wav, 34), 16);
        EXPECT_EQ(ReadTag(wav, 36), "data");
        EXPECT_EQ(ReadU32(wav, 40), wav.size() - 44);
    }
}

TEST_F(SfxFiles, ClipsAreAudibleAndPeakJustBelowFullScale) {
    for (const std::string& id : kGameIds) {
        SCOPED_TRACE(id);
        const std::vector<std::int16_t> samples = PcmSamples(files_[id]);
        double energy = 0.0;
        int peak = 0;
        for (std::int16_t s : samples) {
            // Summed as double: a single loud sample squared is already about a thousand million,
            // so an int would overflow within a few samples.
            energy += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // TOTAL must be pure silence, and it leaves the loop here because the logarithms below
        // have no finite value for zero.
        if (id == "TOTAL") {
            EXPECT_EQ(peak, 0);
            continue;
        }
        const double peakDb = 20.0 * std::log10(peak / 32768.0);
        // The factor is 10 here and 20 for the peak because energy is already squared. The floor
        // of -35 dB is an average level of about 583 out of 32768, and the peak window above it
        // runs from roughly 27571 to 30935.
        const double rmsDb = 10.0 * std::log10(energy / samples.size() / (32768.0 * 32768.0));
        EXPECT_GT(peakDb, -1.5);
        EXPECT_LT(peakDb, -0.5);  // Headroom left: nothing touches full scale.
        EXPECT_GT(rmsDb, -35.0);
        // A clip should start and stop near silence, or it clicks when it plays.
        EXPECT_LT(std::abs(samples.front()), 200);
        // 200 is about 0.6% of full scale.
        EXPECT_LT(std::abs(samples.back()), 200);
    }
}

TEST_F(SfxFiles, DurationsFitHowEachSoundIsUsed) {
    struct Range {
        double min;
        double max;
    };
    // Only the exceptions are listed. An id that is absent, such as "punch", falls back to 0.1 to
    // 0.9 s, so a new long clip needs an entry here.
    const std::map<std::string, Range> ranges = {
        {"btn_click", {0.02, 0.08}}, {"Laovaonhau", {0.8, 1.4}},    {"Lose", {1.2, 1.9}},
        {"Win", {1.2, 1.9}},         {"quaytrungslot", {0.8, 1.3}}, {"voice_1", {0.18, 0.38}},
        {"voice_2", {0.18, 0.38}},   {"voice_3", {0.18, 0.38}},     {"voice_4", {0.18, 0.38}},
        {"voice_5", {0.18, 0.38}},   {"TOTAL", {0.001, 0.05}}};
    for (const std::string& id : kGameIds) {
        SCOPED_TRACE(id);
        // Hits, splats, throws and bursts must be short enough to overlap in a flurry.
        const auto found = ranges.find(id);
        const Range range = found != ranges.end() ? found->second : Range{0.1, 0.9};
        EXPECT_GE(Seconds(id), range.min);
        EXPECT_LE(Seconds(id), range.max);
    }
}

TEST_F(SfxFiles, NoTwoClipsAreNearCopies) {
    // Zero-lag correlation is 1 for a copy, even a rescaled one; variants of one family are
    // allowed to share layers but must still differ clearly.
    for (std::size_t a = 0; a < kGameIds.size(); ++a) {
        // Starting after a compares each pair once and never a clip with itself: 22 audible clips
        // make 231 pairs.
        for (std::size_t b = a + 1; b < kGameIds.size(); ++b) {
            // A silent clip has zero energy, so the ratio below would be 0/0, and NaN fails the
            // comparison.
            if (kGameIds[a] == "TOTAL" || kGameIds[b] == "TOTAL") continue;
            const auto x = PcmSamples(files_[kGameIds[a]]);
            const auto y = PcmSamples(files_[kGameIds[b]]);
            double xy = 0.0, xx = 0.0, yy = 0.0;
            // Runs to the end of the longer clip and pads the shorter with zeros, so a tail that
            // only one of them has adds to its energy and lowers the likeness.
            for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                const double u = i < x.size() ? x[i] : 0.0;
                const double v = i < y.size() ? y[i] : 0.0;
                xy += u * v;
                xx += u * u;
                yy += v * v;
            }
            // Dividing by both energies cancels volume: if y is 2x, xy is 2S and the root of S
            // times 4S is 2S, which gives 1. The absolute value catches an upside-down copy as
            // well.
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.8)
                << kGameIds[a] << " vs " << kGameIds[b];
        }
    }
}

// Compares whole files byte for byte, so noise that came out differently on each run would fail.
// The second set goes under the same root, and the suite's teardown removes it with the first.
TEST_F(SfxFiles, RenderingTwiceGivesIdenticalFiles) {
    ASSERT_TRUE(WriteAllSfx(root_ / "second").empty());
    for (const std::string& id : kGameIds) {
        EXPECT_EQ(ReadFile(root_ / "second" / (id + ".wav")), files_[id]) << id;
    }
}

// A plain file sits where the parent directory would have to be, so creating the directory fails
// whatever the user's permissions, and the result must not be empty.
TEST(SfxWriter, ReportsADirectoryItCannotCreate) {
    const auto blocker =
        std::filesystem::temp_directory_path() / ("hb_sfx_blocker_" + std::to_string(::getpid()));
    std::ofstream(blocker) << "a file where the directory should go";
    EXPECT_FALSE(WriteAllSfx(blocker / "sounds").empty());
    std::filesystem::remove(blocker);
}

// With a full scale of 32767, 0.5 becomes 16383.5 and rounds to 16384, where cutting off would
// give 16383. The limits are symmetric: -3.0 ends at -32767, not at -32768.
TEST(SfxWriter, QuantisesByRoundingAndSaturatesOutOfRangeSamples) {
    const std::vector<std::uint8_t> wav = EncodeWav({0.0f, 0.5f, -0.25f, 1.5f, -3.0f});
    const std::vector<std::int16_t> pcm = PcmSamples(wav);
    EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 16384, -8192, 32767, -32767}));
}

// Steady-state gain of `filter` for a sine at `hz`, measured after the filter has settled.
double SineGain(Svf& filter, double hz, int mode, double cutoffHz, double q) {
    Oscillator sine(Wave::Sine);
    double peak = 0.0;
    for (int i = 0; i < kSampleRate / 2; ++i) {
        const Svf::Outputs out = filter.Process(sine.Next(hz), cutoffHz, q);
        const float value = mode == 0 ? out.low : mode == 1 ? out.band : out.high;
        // The first quarter second is left out, as the filter's start-up response would otherwise
        // count as gain. The quarter that is measured still holds 25 cycles of a 100 Hz tone, and
        // since the input peaks at 1 the output peak is the gain itself.
        if (i > kSampleRate / 4) peak = std::max(peak, static_cast<double>(std::fabs(value)));
    }
    return peak;
}

TEST(SfxFilter, PassesAndRejectsTheRightBands) {
    struct Case {
        const char* name;
        int mode;  // 0 low-pass, 1 band-pass, 2 high-pass.
        double cutoffHz;
        double toneHz;
        double minGain;
        double maxGain;
    };
    const Case cases[] = {
        {"low-pass keeps the bass", 0, 1000.0, 100.0, 0.95, 1.05},
        {"low-pass cuts the treble", 0, 1000.0, 10000.0, 0.0, 0.02},
        {"band-pass is unity at its centre", 1, 2000.0, 2000.0, 0.95, 1.05},
        {"band-pass rejects a decade below", 1, 2000.0, 200.0, 0.0, 0.05},
        {"band-pass rejects a decade above", 1, 2000.0, 20000.0, 0.0, 0.05},
        {"high-pass keeps the treble", 2, 1000.0, 10000.0, 0.95, 1.05},
        {"high-pass cuts the bass", 2, 1000.0, 100.0, 0.0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new filter for each case, so that no ringing from the previous tone leaks into this
        // one.
        Svf filter;
        // At 0.7071 the low-pass and high-pass have no bump at the cutoff, and a tone ten times
        // beyond it falls to about 0.01, under the 0.02 limit. The band-pass takes 4 to be narrow
        // enough: a decade away it lets through about 0.025, against a limit of 0.05.
        const double gain =
            SineGain(filter, c.toneHz, c.mode, c.cutoffHz, c.mode == 1 ? 4.0 : 0.7071);
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SfxOscillator, EveryWaveHoldsItsPitchAndLevel) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Oscillator osc(wave, 0.25);
        int rising = 0;
        float previous = osc.Next(440.0);
        float peak = std::fabs(previous);
        for (int i = 1; i < kSampleRate; ++i) {
            const float value = osc.Next(440.0);
            // Each cycle crosses zero upwards once, so the count over one second is the frequency.
            // The tolerance of one covers a crossing that falls at either end of the stretch.
            if (previous < 0.0f && value >= 0.0f) ++rising;
            peak = std::max(peak, std::fabs(value));
            previous = value;
        }
        EXPECT_NEAR(rising, 440, 1);
        EXPECT_GT(peak, 0.9f);
        EXPECT_LT(peak, 1.3f);  // PolyBLEP may overshoot a little, never by much.
    }
}

}  // namespace
}  // namespace hb::sfx
