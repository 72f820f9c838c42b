/*
 * Checks the MyUtils helpers for text, geometry, random choice and timed effects. The plain tests
 * call static functions and compare results with fixed values, with no scene needed. The effects
 * tests start a slow motion or tween, step frames to a point inside it and then past its end, and
 * check both. Two pieces of global state matter: the random seed, set before drawing, and the time
 * scale, which the effects fixture restores. The frame counts fit a step of 1/60 second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

using F = TIME_FORMAT;

TEST(MyUtilsText, DurationsInEveryFormat) {
    struct Case {
        long long seconds;
        F format;
        std::string text;
    };
    // SHORT has no hours, so 3725 s becomes 62 minutes and 5 seconds. DAY rounds up, turning 90000
    // s (a day and an hour) into 2, while DAY_HOUR_THEN_MORE_DETAILS counts whole days and gives
    // the hour separately.
    const Case cases[] = {
        {59, F::SHORT, "00:59"},
        {3725, F::SHORT, "62:05"},
        {3725, F::FULL, "01:02:05"},
        {3725, F::NONE, "01:02:05"},
        {65, F::SHORT_WITH_STRING, "01 min_short 05 sec_short"},
        {65, F::SHORT_WITH_FULL_STRING, "01 min 05 sec"},
        {90000, F::DAY, "2"},
        {90000, F::IF_SHORT_THEN_MORE_DETAILS, "2 day"},
        {3725, F::IF_SHORT_THEN_MORE_DETAILS, "62 min 05 sec"},
        {90000, F::DAY_HOUR_THEN_MORE_DETAILS, "1 day 1 hour"},
        {2 * 86400 + 5 * 3600, F::DAY_HOUR_THEN_MORE_DETAILS, "2 days 5 hours"},
        {3725, F::DAY_HOUR_THEN_MORE_DETAILS, "01:02:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyUtils::ConvertSecondToString(c.seconds, c.format), c.text) << c.seconds;
    }
    // Units that are zero are left out, so 0 gives an empty string. The trailing spaces are part
    // of the expected text.
    EXPECT_EQ(MyUtils::ConvertSecondToStringFull(3725), "1 hour 2 mins 5 secs ");
    EXPECT_EQ(MyUtils::ConvertSecondToStringFull(60), "1 min ");
    EXPECT_EQ(MyUtils::ConvertSecondToStringFull(1), "1 sec");
    EXPECT_EQ(MyUtils::ConvertSecondToStringFull(0), "");
    // Seconds are dropped when there are minutes to show and appear only without them, as in 3605
    // = 1 hour and 5 seconds.
    EXPECT_EQ(MyUtils::ConvertSecondToStringShort(3725), "1H 2M ");
    EXPECT_EQ(MyUtils::ConvertSecondToStringShort(3605), "1H 5S");
    EXPECT_EQ(MyUtils::ConvertTimeToStringDay(3725), "01:02:05");
    EXPECT_EQ(MyUtils::ConvertTimeToStringDay(86400 + 3725), "1 days 01:02:05");
    EXPECT_EQ(MyUtils::getTwoDigits(7), "07");
    // A zero is put before any value below 10, the sign included.
    EXPECT_EQ(MyUtils::getTwoDigits(-3), "0-3");
}

// The argument's type picks the separator: int gets dots, long long and unsigned get commas. A
// negative int is not grouped at all. 1005 checks that zeros inside a group are kept.
TEST(MyUtilsText, GroupSeparatorsDependOnTheType) {
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(999), "999");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(1000), "1.000");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(1005), "1.005");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(1234567), "1.234.567");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(-5000), "-5000");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(1000LL), "1,000");
    EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(123456789u), "123,456,789");
}

TEST(MyUtilsGeometry, PolygonsLinesAndAngles) {
    const std::vector<glm::vec3> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    EXPECT_TRUE(MyUtils::IsPointInPolygon(square, {2, 2, 0}));
    EXPECT_FALSE(MyUtils::IsPointInPolygon(square, {5, 2, 0}));
    EXPECT_FALSE(MyUtils::IsPointInPolygon({}, {0, 0, 0}));

    EXPECT_TRUE(MyUtils::LineIntersectsLine({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_FALSE(MyUtils::LineIntersectsLine({0, 0}, {1, 0}, {0, 1}, {1, 1}));  // parallel
    // The full lines would meet at (1.5, 1.5), but the first segment stops at (1, 1).
    EXPECT_FALSE(MyUtils::LineIntersectsLine({0, 0}, {1, 1}, {3, 0}, {0, 3}));  // short of it
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(MyUtils::LineIntersectsRect({2, 2}, {3, 3}, r));   // wholly inside
    EXPECT_TRUE(MyUtils::LineIntersectsRect({-5, 5}, {5, 5}, r));  // crosses an edge
    EXPECT_FALSE(MyUtils::LineIntersectsRect({-5, -5}, {-1, 20}, r));

    EXPECT_FLOAT_EQ(MyUtils::DistancePointLine({5, 3, 0}, {0, 0, 0}, {10, 0, 0}), 3.0f);
    // The point lies beyond the segment's start, so the distance is taken to that end: the root of
    // 4 * 4 + 3 * 3 is 5. The case above falls within the segment and gives the perpendicular 3.
    EXPECT_FLOAT_EQ(MyUtils::DistancePointLine({-4, 3, 0}, {0, 0, 0}, {10, 0, 0}), 5.0f);
    EXPECT_NEAR(MyUtils::AngleBetween({1, 0, 0}, {0, -1, 0}), 90.0f, 1e-4f);
    // normalAngle brings angles into the range from 0 up to 360, so two full turns give 0;
    // normalAngle2 uses a signed range, where 270 becomes -90.
    EXPECT_FLOAT_EQ(MyUtils::normalAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(MyUtils::normalAngle(720.0f), 0.0f);
    EXPECT_FLOAT_EQ(MyUtils::normalAngle2(270.0f), -90.0f);

    // The last column becomes the first row, so two rows of three turn into three rows of two.
    const auto rotated = MyUtils::RotateMatrixCounterClockwise({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(rotated, (std::vector<std::vector<int>>{{3, 6}, {2, 5}, {1, 4}}));
}

TEST(MyUtilsRandom, WeightsAndPermutations) {
    // A fixed seed makes the draws repeatable. For 4000 even draws the standard deviation is about
    // 32, so a margin of 150 is generous.
    Random::InitState(7);
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) ++counts[MyUtils::RandomIndexWithArrayRate({1, 1})];
    EXPECT_NEAR(counts[0], 2000, 150);
    // An empty list also gives 0, so callers must check for emptiness before using the result as
    // an index.
    EXPECT_EQ(MyUtils::RandomIndexWithArrayRate({}), 0);
    EXPECT_EQ(MyUtils::RandomIndexWithArrayRate({0, 5, 0}), 1);

    std::vector<int> order = MyUtils::RandomIndexArray(6);
    // The order is random, so sorting is what shows that each index from 0 to 5 occurs exactly
    // once.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(MyUtilsMisc, HarvestOfUnderAMinuteDoesNotDivideByZero) {
    EXPECT_EQ(MyUtils::GetHarvestGainGold(0, 30), MyUtils::GetHarvestGainGold(0, 60));
    // x = 60: ((1 - 1) * 15 + 60 * 1.2) * 0.35 = 25.2
    EXPECT_EQ(MyUtils::GetHarvestGainGold(0, 3600), 25);
    EXPECT_FLOAT_EQ(MyUtils::levelGold(12345), 2.6f);
    EXPECT_EQ(MyUtils::GetNameStringEng(12), "December");
    EXPECT_EQ(MyUtils::GetNameStringEng(13), "");
}

class MyUtilsEffectsTest : public test::EngineTest {
protected:
    // The time scale is global, so it is restored even when a test fails halfway through a slow
    // motion.
    ~MyUtilsEffectsTest() override { Time::SetTimeScale(1.0f); }
};

TEST_F(MyUtilsEffectsTest, SlowMotionLastsItsRealDurationThenRestoresSpeed) {
    MyUtils::SlowMotion(0.25f, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    // 29 frames are 0.48 s, just short of the 0.5 s duration, and 32 are 0.53 s, just past it.
    // Counted in slowed time, the effect would last four times as long.
    Frames(28);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MyUtilsEffectsTest, SmoothSlowMotionEasesBackToFullSpeed) {
    MyUtils::SmoothSlowMotion(0, 0.2f, 0.5f, 0.5f);
    // The slow part and the ease back take 0.5 s each. 40 frames are 0.67 s, inside the ease, and
    // 80 are 1.33 s, past its end.
    Frames(40);  // past the slow part, halfway back
    EXPECT_GT(Time::timeScale(), 0.2f);
    EXPECT_LT(Time::timeScale(), 1.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MyUtilsEffectsTest, CountedTextLandsOnItsTargetWithSeparators) {
    Text& text = Make("label").AddComponent<Text>();
    MyUtils::TweenValueForTextUI(text, 0, 1500, 0.5f);
    Frames(10);
    EXPECT_NE(text.text, "1.500");
    Frames(30);
    EXPECT_EQ(text.text, "1.500");
}

TEST_F(MyUtilsEffectsTest, PingPongScaleGoesOutAndComesBack) {
    Transform& t = Make("badge").transform();
    MyUtils::TweenScale(t, 0.25f, 1.0f, 2.0f, true);
    // The way out takes 0.25 s, or 15 frames, so the scale has only just turned back from 2. After
    // 36 frames, 0.6 s, the whole trip of 0.5 s is over.
    Frames(16);
    EXPECT_GT(t.localScale.x, 1.9f);
    Frames(20);
    EXPECT_LT(t.localScale.x, 1.1f);
}

}  // namespace
}  // namespace hb
