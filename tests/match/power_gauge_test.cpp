/*
 * Checks how the pointer's angle becomes a band and then a friendship level, and how a touch stops
 * the pointer and hands that level to the fight. The first test calls the static rules directly;
 * the rest drive a whole stage, which must be in the line-up phase before GaugePower opens the
 * gauge. A press counts only once a frame has read it, so it is queued before the frame meant to
 * see it.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace hb::test {
namespace {

// A band includes its lower edge: -75 is already band 1, while -75.01 is still band 0. The level
// peaks at the centre and drops by one per band on either side, so band 5 gives 3 - |5 - 3| = 1.
TEST(PowerGauge, BandsAndLevels) {
    struct Case {
        float rot;
        int band, level;
    };
    for (const Case& c : {Case{-105, 0, 0}, Case{-75.01f, 0, 0}, Case{-75, 1, 1}, Case{-45, 2, 2},
                          Case{-15, 3, 3}, Case{0, 3, 3}, Case{14.9f, 3, 3}, Case{15, 4, 2},
                          Case{45, 5, 1}, Case{75, 6, 0}, Case{105, 6, 0}}) {
        const int band = GameManager::GaugeBand(c.rot);
        EXPECT_EQ(band, c.band) << c.rot;
        EXPECT_EQ(GameManager::FriendshipLevelOfBand(band), c.level) << c.rot;
    }
}

class GaugeTest : public BattleTest {
protected:
    void Open() {
        StartStage();
        gm->phase = GameManager::kLineUp;
        gm->GaugePower();
    }
    float FriendshipAfterStop() {
        Frames(40);  // the half-second pause, then the fight is asked to start
        return fight->friendshipPowerup;
    }
};

TEST_F(GaugeTest, AFingerAlreadyDownStopsThePointerAtTheCentre) {
    StartStage();
    gm->phase = GameManager::kLineUp;
    Input::QueuePress({100, 100});
    Frames(1);  // the pointer is held when the gauge opens
    gm->GaugePower();
    EXPECT_EQ(gm->phase, GameManager::kPowerGauge);
    EXPECT_EQ(gm->gauge.rot, 0.0f);
    EXPECT_EQ(gm->gauge.power, 3);
    EXPECT_FLOAT_EQ(FriendshipAfterStop(), fight->tuning.friendshipLevels[3]);
}

TEST_F(GaugeTest, ATouchOnTheNextFrameFindsThePointerAtTheEnd) {
    Open();
    EXPECT_FLOAT_EQ(gm->gauge.rot, 105.0f);
    Input::QueuePress({100, 100});
    Frames(1);
    EXPECT_EQ(gm->gauge.power, 6);
    EXPECT_FLOAT_EQ(FriendshipAfterStop(), fight->tuning.friendshipLevels[0]);
}

TEST_F(GaugeTest, ThePointerSwingsThroughTheCentreAndBackWithItsPeriod) {
    Open();
    float lowest = 0, highest = 0;
    // 4 * 0.39440534 * 60 is about 94.66, cut to 94; the extra frame makes 95, enough to cover the
    // whole swing. The pointer is sampled once a frame and may skip its exact ends, hence the
    // tolerance of 3 below.
    const int frames = static_cast<int>(4 * 0.39440534f * 60) + 1;  // one full period
    for (int i = 0; i < frames; ++i) {
        Frames(1);
        lowest = std::min(lowest, gm->gauge.rot);
        highest = std::max(highest, gm->gauge.rot);
    }
    EXPECT_NEAR(lowest, -105.0f, 3.0f);
    EXPECT_NEAR(highest, 105.0f, 3.0f);
    EXPECT_EQ(gm->phase, GameManager::kPowerGauge);
}

TEST_F(GaugeTest, DoesNothingWhileTheStartPanelIsUp) {
    Build(1, 2);
    ASSERT_EQ(gm->phase, GameManager::kStartPanel);
    gm->GaugePower();
    Frames(2);
    EXPECT_EQ(gm->phase, GameManager::kStartPanel);
}

TEST_F(GaugeTest, ThePowerUpStartsEvenTheBossStageAtOnceWithThreeBalls) {
    Build(1, 4);
    ASSERT_EQ(gm->phase, GameManager::kStartPanel);
    gm->BuyPowerup();  // no video service in this scene: only the click
    EXPECT_FALSE(GSystem::userData->powerup);
    gm->AdsSuccessPowerup();
    EXPECT_EQ(gm->phase, GameManager::kAimPrompt);
    EXPECT_FALSE(gm->bossUIObj);
    EXPECT_TRUE(GSystem::userData->powerup);
    EXPECT_EQ(player->ballNum, 3);
}

}  // namespace
}  // namespace hb::test
