#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace hb::test {
namespace {

// A wall of three-box stacks across the arena at z = 2 hides whatever stands behind it
// from the player, who throws from z = -9.
class SteppingOutTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        StartStage();
        for (int x = -3; x <= 3; ++x) {
            SceneObject& box = Make("box" + std::to_string(x));
            box.tag = "Box";
            box.transform().SetPosition({static_cast<float>(x), 1.5f, 2});
            box.AddComponent<BoxCollider>().size = {1, 3, 1};
            gm->boxColliders.emplace_back(box.GetComponent<Collider>());
        }
        fight->tuning.throwFrom = {0, 0, -9};
        fight->tuning.nudgeAfterSeconds = 2;
        fight->tuning.nudgeClearance = 1.5f;
        fight->tuning.nudgeSightClearance = 1;
        fight->tuning.nudgeRoam = 0.5f;
        gm->tuning.ballRange = 1.1f;
        fight->totalCount = 100;  // a colouring never ends the throwing phase here
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }
    // Open as the rule means it: clear of every box, and no box near the line of a throw.
    void ExpectOpen(const glm::vec3& spot) {
        for (const Handle<Collider>& b : gm->boxColliders) {
            const glm::vec3 c = b->transform().position();
            EXPECT_GE(std::hypot(spot.x - c.x, spot.z - c.z), 1.5f - 1e-4f);
        }
        // The wall is at z = 2; a clear line from z = -9 to a spot in front of it needs
        // nothing, one past it must go round the wall's end (|x| > 3.5 there).
        if (spot.z > 2) {
            const float t = (2.0f + 9.0f) / (spot.z + 9.0f);
            EXPECT_GT(std::abs(t * spot.x), 3.5f + 1.0f - 1e-4f) << spot.x << " " << spot.z;
        }
    }
};

TEST_F(SteppingOutTest, AFighterNoThrowReachesWalksIntoTheOpenAfterTheWait) {
    // Straight behind the middle of the wall, where steering alone would press it
    // against the boxes.
    Fighter& hidden = Add({0, 0, 4});
    Fighter& other = Add({-4, 0, -3});
    Seconds(1.5f);
    other.GetColored(ColorCode::kRed);  // a hit: the wait starts again
    Seconds(1.9f);
    EXPECT_FALSE(hidden.steppingOut);
    Seconds(0.2f);
    ASSERT_TRUE(hidden.steppingOut);
    EXPECT_EQ(hidden.state, Fighter::kWandering);
    ExpectOpen(hidden.openSpot);
    EXPECT_EQ(hidden.openSpot.y, 0.0f);
    fight->tuning.nudgeAfterSeconds = 60;  // time to get there
    Seconds(15);
    const glm::vec3 p = hidden.transform().position();
    EXPECT_LT(std::hypot(p.x - hidden.openSpot.x, p.z - hidden.openSpot.z), 1.5f);
    // Should that spot prove no easier, the next wait sends it to another open one.
    const glm::vec3 first = hidden.openSpot;
    fight->tuning.nudgeAfterSeconds = 16;
    Seconds(1.1f);
    EXPECT_GE(std::hypot(hidden.openSpot.x - first.x, hidden.openSpot.z - first.z), 1.5f);
    ExpectOpen(hidden.openSpot);
}

TEST_F(SteppingOutTest, ABoxPatrollerStepsOffItsBoxesWhereAGroundSplashReachesIt) {
    Fighter& top = Add({0, 3, 2});
    top.walkingOnBoxes = true;
    top.boxIndex = 0;
    for (int i : {3, 4}) top.boxes.emplace_back(&gm->boxColliders[i]->transform());
    Seconds(1);
    gm->CreateColorPool(ColorCode::kRed, top.transform().position());
    EXPECT_EQ(top.color, ColorCode::kGrey);  // splashes do not reach the box tops
    Seconds(1.1f);
    ASSERT_TRUE(top.steppingOut);
    EXPECT_FALSE(top.walkingOnBoxes);
    Seconds(5);
    EXPECT_NEAR(top.transform().position().y, 0.0f, 1e-4f);  // down on the floor
    gm->CreateColorPool(ColorCode::kRed, top.transform().position());
    EXPECT_EQ(top.color, ColorCode::kRed);
}

TEST_F(SteppingOutTest, OnlyTheThrowingPhaseCountsAndTwoFightersTakeSpotsApart) {
    Fighter& a = Add({-1, 0, 4});
    Fighter& b = Add({1, 0, 4});
    gm->phase = GameManager::kAimPrompt;
    Seconds(5);
    EXPECT_FALSE(a.steppingOut);
    gm->phase = GameManager::kThrowing;
    Seconds(2.1f);
    ASSERT_TRUE(a.steppingOut && b.steppingOut);
    EXPECT_GE(std::hypot(a.openSpot.x - b.openSpot.x, a.openSpot.z - b.openSpot.z), 1.5f);
}

}  // namespace
}  // namespace hb::test
