/*
 * Checks the static Random generator: its draws repeat from a seed or a saved state, match fixed
 * reference outputs, and stay inside and spread over the ranges asked for. Random keeps one state
 * that every draw advances, so tests that compare or count draws first set it with InitState or
 * SetState, and the order of calls after that matters. ToUnitFloat and PerlinNoise are instead
 * checked as functions of their arguments alone.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace hb {
namespace {

// Reseeds the shared generator on each call, so whole sequences can be compared by seed; the state
// the caller had before is lost.
std::vector<uint32_t> Draw(uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::NextUInt());
    return values;
}

TEST(Random, SameSeedGivesSameSequenceAndStateResumesIt) {
    EXPECT_EQ(Draw(42, 100), Draw(42, 100));
    EXPECT_NE(Draw(42, 100), Draw(43, 100));

    Random::InitState(7);
    for (int i = 0; i < 10; ++i) Random::NextUInt();
    RandomState saved = Random::GetState();
    // Braces evaluate left to right, so Value draws before Range both here and in the comparison
    // below. As plain function arguments the two calls could run in either order and the sequences
    // might not line up.
    std::vector<float> first = {Random::Value(), Random::Range(-5.0f, 5.0f)};
    int firstInt = Random::Range(0, 1000);
    Random::InitState(99);
    Random::SetState(saved);
    EXPECT_EQ(first, (std::vector<float>{Random::Value(), Random::Range(-5.0f, 5.0f)}));
    EXPECT_EQ(firstInt, Random::Range(0, 1000));
}

// The published outputs pin the generator itself: a change to the algorithm would silently
// change every seeded game and break recorded replays.
TEST(Random, MatchesPublishedPcg32Outputs) {
    // The reference seeding of the seed 42 on stream 54, then its first six outputs.
    RandomState reference{0, (54u << 1u) | 1u};
    // The stream field is 54 * 2 + 1 = 109; its low bit keeps the increment odd, which the
    // generator needs for its full period. Seeding is then one step from state 0, adding 42, and a
    // second step, so the two draws whose results are dropped serve only to step the state.
    Random::SetState(reference);
    Random::NextUInt();
    RandomState s = Random::GetState();
    s.state += 42u;
    Random::SetState(s);
    Random::NextUInt();
    std::vector<uint32_t> published;
    for (int i = 0; i < 6; ++i) published.push_back(Random::NextUInt());
    EXPECT_EQ(published, (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293,
                                                0xbfa4784b, 0xcbed606e}));
}

struct IntRangeCase {
    int min;
    int max;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case as, say,
// [-3, 4).
void PrintTo(const IntRangeCase& c, std::ostream* out) {
    *out << "[" << c.min << ", " << c.max << ")";
}

class RandomIntRange : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideAndReachesBothEnds) {
    auto [min, max] = GetParam();
    Random::InitState(1234);
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Widened before subtracting, because INT_MAX - INT_MIN is 4294967295 and overflows an int.
    // With at most 100 values and 20000 draws, missing either end by chance is practically
    // impossible.
    if (static_cast<long long>(max) - min <= 100) {
        EXPECT_EQ(lowest, min);
        EXPECT_EQ(highest, max - 1);
    } else {
        // On a huge span, the draws still spread over nearly all of it.
        double span = static_cast<double>(max) - min;
        EXPECT_LT((static_cast<double>(lowest) - min) / span, 0.01);
        EXPECT_GT((static_cast<double>(highest) - min) / span, 0.99);
    }
}

// The spans run from a single value, where {0, 1} can only give 0, up to nearly every int, with
// short ones at both limits where int arithmetic could overflow.
INSTANTIATE_TEST_SUITE_P(
    Spans, RandomIntRange,
    testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-3, 4},
                    IntRangeCase{10, 23}, IntRangeCase{-100, 0}, IntRangeCase{INT_MIN, INT_MAX},
                    IntRangeCase{INT_MIN, INT_MIN + 3}, IntRangeCase{INT_MAX - 3, INT_MAX}),
    [](const testing::TestParamInfo<IntRangeCase>& info) {
        // Test names may hold only letters, digits and underscores, so a minus becomes "m": {-3,
        // 4} is named m3_to_4. The widening is needed because the absolute value of INT_MIN does
        // not fit in an int.
        auto name = [](int v) {
            return (v < 0 ? "m" : "") + std::to_string(std::abs(static_cast<long long>(v)));
        };
        return name(info.param.min) + "_to_" + name(info.param.max);
    });

TEST(Random, EmptyIntRangeGivesMinWithoutDrawing) {
    Random::InitState(5);
    RandomState before = Random::GetState();
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(8, 2), 8);
    // Equal states prove that empty and reversed ranges use up no draw, so they do not shift the
    // rest of a seeded sequence.
    EXPECT_EQ(Random::GetState(), before);
}

TEST(Random, IntRangeIsEven) {
    Random::InitState(2024);
    constexpr int kBuckets = 7;
    constexpr int kDraws = 70000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, kBuckets)];
    // Each bucket expects 70000 / 7 = 10000 hits, give or take 500, which is more than five
    // standard deviations for an even generator.
    for (int count : counts) EXPECT_NEAR(count, kDraws / kBuckets, kDraws / kBuckets * 0.05);
}

TEST(Random, UnitFloatMapsTheBitExtremesOntoBothEnds) {
    EXPECT_EQ(Random::ToUnitFloat(0u), 0.0f);
    EXPECT_EQ(Random::ToUnitFloat(0xffffffffu), 1.0f);
    // The expected value is the top 24 bits over 2^24 - 1: 0x80000000 keeps 8388608. Likewise
    // 0xfffffeff below keeps 16777214, one step short of 1.
    EXPECT_EQ(Random::ToUnitFloat(0x80000000u), 8388608.0f / 16777215.0f);
    EXPECT_LT(Random::ToUnitFloat(0xfffffeffu), 1.0f);
}

TEST(Random, FloatRangeStaysInsideAndCoversIt) {
    Random::InitState(77);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    const std::pair<float, float> ranges[] = {{0.0f, 1.0f}, {-3.0f, 7.0f}, {100.0f, 100.5f}};
    for (auto [min, max] : ranges) {
        float lowest = max;
        float highest = min;
        std::vector<int> tenths(10);
        for (int i = 0; i < 20000; ++i) {
            float v = Random::Range(min, max);
            ASSERT_GE(v, min);
            ASSERT_LE(v, max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // A draw may equal max, which would give index 10; the min puts it in the last bucket.
            ++tenths[std::min(9, static_cast<int>((v - min) / (max - min) * 10.0f))];
        }
        // About 20 of the 20000 draws should fall in the outermost thousandth at each end.
        EXPECT_LT(lowest - min, (max - min) * 0.001f);
        EXPECT_GT(highest - min, (max - min) * 0.999f);
        for (int count : tenths) EXPECT_NEAR(count, 2000, 200);
    }
    // Reversed bounds still land between them.
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(5.0f, -5.0f);
        ASSERT_GE(v, -5.0f);
        ASSERT_LE(v, 5.0f);
    }
}

TEST(Random, ValueStaysInUnitInterval) {
    Random::InitState(3);
    double sum = 0.0;
    for (int i = 0; i < 50000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 50000.0, 0.5, 0.01);
}

TEST(Random, PerlinNoiseIsBoundedSmoothAndFixed) {
    Random::InitState(1);
    float before = Random::PerlinNoise(3.7f, -12.25f);
    Random::InitState(999);
    EXPECT_EQ(Random::PerlinNoise(3.7f, -12.25f), before) << "the seed must not affect noise";

    float lowest = 1.0f;
    float highest = 0.0f;
    std::set<float> distinct;
    // The uneven steps visit about 42,000 points, mostly between lattice points, where the noise
    // varies.
    for (float x = -20.0f; x < 20.0f; x += 0.173f) {
        for (float y = -20.0f; y < 20.0f; y += 0.219f) {
            float n = Random::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            // A step of a thousandth moves the value by little: the gradients bound the slope.
            ASSERT_LT(std::fabs(Random::PerlinNoise(x + 0.001f, y) - n), 0.01f) << x << "," << y;
            ASSERT_LT(std::fabs(Random::PerlinNoise(x, y + 0.001f) - n), 0.01f) << x << "," << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            distinct.insert(n);
        }
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    EXPECT_GT(distinct.size(), 10000u);

    EXPECT_EQ(Random::PerlinNoise(4.0f, -9.0f), 0.5f) << "lattice points carry no gradient";
    // Floats this large have no fractional part and exceed a 64-bit integer, so a cell index
    // cannot simply be cast from them.
    float far = Random::PerlinNoise(3.0e30f, -7.5e29f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
    EXPECT_EQ(Random::PerlinNoise(INFINITY, 0.0f), 0.5f);
}

}  // namespace
}  // namespace hb
