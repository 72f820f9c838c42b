#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace hb {
namespace {

using number_text_detail::PortableFromChars;
using number_text_detail::PortableToChars;

template <typename T>
std::string Text(T value, bool portable) {
    char buffer[64];
    const auto [end, ec] = portable ? PortableToChars(buffer, buffer + sizeof buffer, value)
                                    : ToChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The texts the game writes into records and labels; the same on every platform.
TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.5f, "1.5"},
        {-2.0f, "-2"},
        {1080.0f, "1080"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100000.0f, "1e+05"},
        {0.0001f, "1e-04"},
        {0.00125f, "0.00125"},
        {123456792.0f, "123456792"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {16777216.0f, "16777216"},
        // Powers of two: exact when whole, and one digit shorter than the nearest-digits
        // search finds at the edge of a binade.
        {2199023255552.0f, "2199023255552"},
        {1.5474251e+26f, "1.5474251e+26"},
        {1.2379401e+27f, "1.2379401e+27"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.value, false), c.text) << c.text;
        EXPECT_EQ(Text(c.value, true), c.text) << c.text;
    }
    EXPECT_EQ(Text(0.1, true), "0.1");
    EXPECT_EQ(Text(2.2250738585072014e-308, true), "2.2250738585072014e-308");
    EXPECT_EQ(Text(1e23, true), "1e+23");
}

TEST(NumberText, ReportsABufferTooSmall) {
    char buffer[3];
    const auto result = ToChars(buffer, buffer + sizeof buffer, 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

// from_chars's rules, which the script and option parsers lean on to say "the whole word is
// the number" with one comparison.
TEST(NumberText, ReadsWhatFromCharsReads) {
    struct Case {
        std::string_view text;
        std::errc ec;
        std::size_t used;  // characters read
        double value;      // when ec is success
    };
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25e2x", std::errc(), 7, -25.0},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1e", std::errc(), 1, 1.0},
        {"1e+", std::errc(), 1, 1.0},
        {"0x10", std::errc(), 1, 0.0},
        {"INFINITY", std::errc(), 8, INFINITY},
        {"-inf!", std::errc(), 4, -INFINITY},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
    };
    for (bool portable : {false, true}) {
        for (const Case& c : cases) {
            double value = 7.0;
            const char* first = c.text.data();
            const char* last = first + c.text.size();
            const auto [ptr, ec] =
                portable ? PortableFromChars(first, last, value) : FromChars(first, last, value);
            EXPECT_EQ(ec, c.ec) << c.text << (portable ? " (portable)" : "");
            EXPECT_EQ(static_cast<std::size_t>(ptr - first), c.used) << c.text;
            EXPECT_EQ(value, ec == std::errc() ? c.value : 7.0) << c.text;
        }
    }
    float narrow = 0;
    const std::string_view nan = "nan(box)";
    const auto read = PortableFromChars(nan.data(), nan.data() + nan.size(), narrow);
    EXPECT_EQ(read.ptr, nan.data() + nan.size());
    EXPECT_TRUE(std::isnan(narrow));
    int whole = 0;
    const std::string_view forty = "42";
    EXPECT_EQ(FromChars(forty.data(), forty.data() + forty.size(), whole).ec, std::errc());
    EXPECT_EQ(whole, 42);
}

// Random bit patterns, so every exponent and the subnormals are visited: the text reads back
// as the same value, and where the standard library has its own conversions the text is
// theirs, character for character.
template <typename T, typename Bits>
void CheckRandomValues(int count) {
    std::mt19937_64 random(20260101);
    int checked = 0;
    while (checked < count) {
        const Bits bits = static_cast<Bits>(random());
        T value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = Text(value, true);
        T back = 0;
        const auto [ptr, ec] = PortableFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(ec, std::errc()) << text;
        ASSERT_EQ(ptr, text.data() + text.size()) << text;
        ASSERT_TRUE(SameBits(back, value)) << text;
#if defined(__cpp_lib_to_chars)
        ASSERT_EQ(text, Text(value, false));
#endif
    }
}

TEST(NumberText, RandomFloatsReadBackAndMatchTheStandardLibrary) {
    CheckRandomValues<float, uint32_t>(50000);
}

TEST(NumberText, RandomDoublesReadBackAndMatchTheStandardLibrary) {
    CheckRandomValues<double, uint64_t>(20000);
}

// Powers of two sit at the edge of a binade, where the gap below is half the gap above and a
// naive shortest search can pick a longer text than needed.
TEST(NumberText, PowersOfTwoMatchTheStandardLibrary) {
    for (int e = -149; e <= 127; ++e) {
        const float value = std::ldexp(1.0f, e);
        const std::string text = Text(value, true);
        float back = 0;
        PortableFromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
#if defined(__cpp_lib_to_chars)
        EXPECT_EQ(text, Text(value, false)) << e;
#endif
    }
}

}  // namespace
}  // namespace hb
