/*
 * Exercises fighter movement through the battle fixture: line slots, turn and acceleration limits,
 * separation, box repulsion, patrols, wandering and chasing. Some tests call a method of fight
 * directly and read the returned vector or the stored velocity, which isolates one rule. Others
 * set a state, advance the scene with Frames and read where the fighter ended up. Tuning values
 * are changed after StartStage and before the call that depends on them. The last test runs a
 * mixed crowd and expects its frames to make no heap allocation.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/alloc_counter.h"

namespace hb::test {
namespace {

// Degrees and Heading are inverses on the ground plane: 0 points along +x, 90 along +z, and y is
// ignored. Degrees stays within -180 to 180, so a turn past 180 shows up as a negative angle.
class SteeringTest : public BattleTest {
protected:
    float Degrees(const glm::vec3& v) { return glm::degrees(std::atan2(v.z, v.x)); }
    glm::vec3 Heading(float degrees) {
        const float a = glm::radians(degrees);
        return {std::cos(a), 0, std::sin(a)};
    }
};

// Odd slots go to +x and even ones to -x, one unit further out per pair: slot 7 stands at x = 4
// and slot 8 at -4. That fills nine places, so slot 9 returns to x = 0 one unit nearer the middle.
TEST_F(SteeringTest, LineSlotsFillRowsOfNineFromTheCentreOutAlternatingSides) {
    StartStage();
    struct Slot {
        int color, slot;
        float x, z;
    };
    // Red rows start at the near edge (z0 = -6) and come forward; green rows start at the
    // far edge (z1 = 6) and come back.
    const Slot slots[] = {{1, 0, 0, -6},  {1, 1, 1, -6}, {1, 2, -1, -6}, {1, 3, 2, -6},
                          {1, 4, -2, -6}, {1, 5, 3, -6}, {1, 6, -3, -6}, {1, 7, 4, -6},
                          {1, 8, -4, -6}, {1, 9, 0, -5}, {2, 0, 0, 6},   {2, 9, 0, 5}};
    // Indexed by colour minus one, then by order of adding. The colours take turns below, so a
    // slot counter shared between the sides would give red 0, 2, 4 and fail.
    std::vector<Fighter*> made[2];
    for (int i = 0; i < 10; ++i) {
        for (int c = 1; c <= 2; ++c) {
            Fighter& f = Add({0, 0, 0});
            f.color = ColorCode{c};
            fight->AssignPosition(f);
            made[c - 1].push_back(&f);
        }
    }
    for (const Slot& s : slots) {
        SCOPED_TRACE("colour " + std::to_string(s.color) + " slot " + std::to_string(s.slot));
        const Fighter& f = *made[s.color - 1][s.slot];
        EXPECT_EQ(f.linePosition, s.slot);
        EXPECT_FLOAT_EQ(f.des.x, s.x);
        EXPECT_FLOAT_EQ(f.des.z, s.z);
    }
    EXPECT_EQ(fight->indexedFighters[0].size(), 10u);
    EXPECT_EQ(fight->nextSlot[1], 10);
}

TEST_F(SteeringTest, ARunnerSnapsOntoItsSlotFacingTheOtherSide) {
    StartStage();
    for (int c = 1; c <= 2; ++c) {
        SCOPED_TRACE("colour " + std::to_string(c));
        Fighter& f = Add({0, 0, 0});
        f.GetColored(ColorCode{c});
        ASSERT_EQ(f.state, Fighter::kRunningToLine);
        // The cap of 600 frames, ten seconds, ends the loop for a runner that never arrives; the
        // state check after it then fails instead of the test hanging.
        for (int i = 0; i < 600 && f.state == Fighter::kRunningToLine; ++i) Frames(1);
        EXPECT_EQ(f.state, Fighter::kTaunting);
        EXPECT_FLOAT_EQ(f.transform().position().x, f.des.x);
        EXPECT_FLOAT_EQ(f.transform().position().z, f.des.z);
        const glm::vec3 forward = f.transform().forward();
        // Red lines up at the low z edge and so looks along +z; green stands opposite and looks
        // along -z.
        EXPECT_NEAR(forward.z, c == 1 ? 1.0f : -1.0f, 1e-4);
    }
}

TEST_F(SteeringTest, TheTurnLimitTakesTheShortWayThroughOneEighty) {
    StartStage();
    fight->tuning.aMax = 100;  // only the turn limit acts
    Fighter& f = Add({0, 0, 0});
    // Starting at full speed leaves the length of the velocity nothing to gain, so just the
    // direction has to change.
    f.velocity = Heading(-170) * fight->tuning.speed;
    // The plain difference of the angles is 340 degrees, but the short way is -20. That exceeds
    // one frame's 9 degrees, so the step ends at -179.
    const glm::vec3 step = fight->GetMove(f, Heading(170) * 50.0f, fight->tuning.speed);
    // 540 degrees a second is 9 a frame: from -170 on towards -180, not back through 0.
    EXPECT_NEAR(Degrees(step), -179.0f, 0.01f);
    EXPECT_NEAR(glm::length(f.velocity), fight->tuning.speed, 1e-4);
    // And back the other way.
    f.velocity = Heading(170) * fight->tuning.speed;
    fight->GetMove(f, Heading(-170) * 50.0f, fight->tuning.speed);
    EXPECT_NEAR(Degrees(f.velocity), 179.0f, 0.01f);
}

TEST_F(SteeringTest, AccelerationIsLimitedButAZeroedVelocityTurnsAtOnce) {
    StartStage();
    Fighter& f = Add({0, 0, 0});
    const glm::vec3 des{-50, 0, 0};  // behind, on the other side of the turn limit
    fight->GetMove(f, des, fight->tuning.speedRunning);
    // From rest the first call gives a velocity of length aMax pointing straight at the
    // destination, with no turning through the angles between.
    EXPECT_NEAR(glm::length(f.velocity), fight->tuning.aMax, 1e-4);
    EXPECT_NEAR(Degrees(f.velocity), 180.0f, 0.01f);
    // Starts at one because the call above already spent a frame. Six calls reach 3.6 and the
    // seventh reaches the full 4; the small tolerance in the loop keeps float rounding from adding
    // an eighth.
    int frames = 1;
    while (glm::length(f.velocity) < fight->tuning.speedRunning - 1e-4f && frames < 100) {
        fight->GetMove(f, des, fight->tuning.speedRunning);
        ++frames;
    }
    EXPECT_EQ(frames, 7);  // 4 units per second at 0.6 a frame
}

TEST_F(SteeringTest, SeparationIgnoresAZeroOffsetAndFloorsTheDistanceAtATenth) {
    StartStage();
    // The expected push is the factor times the gap. Gaps of 0.05 and 0.1 share the factor 1000,
    // giving 50 and 100, which shows the floor holding the factor constant below a tenth. A zero
    // gap has no direction and must give zero.
    struct Case {
        const char* what;
        float gap;
        float push;  // separation along x per unit of offset
    };
    const Case cases[] = {{"same place", 0.0f, 0.0f},
                          {"closer than the floor", 0.05f, 1000.0f},
                          {"at the floor", 0.1f, 1000.0f},
                          {"beyond the range", 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list so that pairs from earlier cases add nothing to the sum. The neighbour
        // goes on the -x side, which makes a push away from it positive.
        fight->fighters.clear();
        Fighter& a = Add({0, 0, 0});
        Add({-c.gap, 0, 0});
        const glm::vec3 separation = fight->Separation(a, a.transform().position());
        EXPECT_NEAR(separation.x, c.push * c.gap, 1e-2);
        EXPECT_EQ(separation.z, 0.0f);
    }
}

TEST_F(SteeringTest, BoxesRepelFromTheirCentreAtOneUnitAtTheClosest) {
    StartStage();
    SceneObject& box = Make("box");
    box.tag = "Box";
    box.transform().SetPosition({0.5f, 0, 0});
    box.AddComponent<BoxCollider>();
    gm->boxColliders = {box.GetComponent<Collider>()};
    Fighter& f = Add({0, 0, 0});
    // The real distance is 0.5, so dividing by it would give -1. Raising the distance to 1 leaves
    // the plain offset of -0.5.
    EXPECT_NEAR(fight->BoxRepulsion(f.transform().position()).x, -0.5f,
                1e-5);  // offset -0.5 over a distance raised to 1
    // The wanted move is straight along +z, so a negative x in the velocity can come from the box
    // alone.
    fight->GetMove(f, {0, 0, 5}, fight->tuning.speed);
    EXPECT_LT(f.velocity.x, 0.0f);
}

TEST_F(SteeringTest, BoxPatrollersWalkTheirBoxesInOrderOrAtRandom) {
    StartStage();
    std::vector<Handle<Transform>> boxes;
    for (int i = 0; i < 3; ++i) {
        SceneObject& box = Make("box" + std::to_string(i));
        // Boxes stand at x = 0, 2 and 4, so half of a destination's x, rounded, gives back the box
        // index.
        box.transform().SetPosition({2.0f * static_cast<float>(i), 0, 0});
        boxes.emplace_back(&box.transform());
    }
    // Adds a patroller and records each change of its destination until count are seen or 6000
    // frames pass. A random pick that repeats the current box leaves the destination unchanged and
    // is not recorded.
    auto visits = [&](int boxIndex, int count) {
        Fighter& f = Add({0, 0, 0});
        f.walkingOnBoxes = true;
        f.boxes = boxes;
        f.boxIndex = boxIndex;
        std::vector<int> seen;
        glm::vec3 last = f.des;
        for (int frame = 0; frame < 6000 && static_cast<int>(seen.size()) < count; ++frame) {
            Frames(1);
            if (f.des != last) {
                last = f.des;
                seen.push_back(static_cast<int>(std::lround(f.des.x / 2.0f)));
            }
        }
        // An index of -1 selects random order and has to survive the walk; otherwise the index
        // follows the box last headed for.
        EXPECT_EQ(f.boxIndex, boxIndex == -1 ? -1 : seen.back());
        // Parks this patroller so that it does not walk among the boxes during the next call.
        f.state = Fighter::kIdle;
        return seen;
    };
    EXPECT_EQ(visits(0, 5), (std::vector<int>{1, 2, 0, 1, 2}));
    const std::vector<int> random = visits(-1, 30);
    for (int i = 0; i < 3; ++i) EXPECT_NE(std::count(random.begin(), random.end(), i), 0);
}

TEST_F(SteeringTest, WanderersHeadForPointsOnTheArenaEdge) {
    StartStage();
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = fight->GetRandomDes();
        // Exact comparison works because a point on an edge takes that bound's value itself. The
        // range check below is still needed, as a point on one edge line could lie beyond the
        // corner.
        const bool onX = p.x == fight->bounds.x0 || p.x == fight->bounds.x1;
        const bool onZ = p.z == fight->bounds.z0 || p.z == fight->bounds.z1;
        ASSERT_TRUE(onX || onZ);
        ASSERT_TRUE(p.x >= -5 && p.x <= 5 && p.z >= -6 && p.z <= 6);
    }
    Fighter& f = Add({0, 0, 0});
    Frames(120);
    EXPECT_GT(glm::length(f.transform().position()), 1.0f);
    EXPECT_EQ(f.transform().position().y, 0.0f);
}

TEST_F(SteeringTest, AChaserWithoutATargetStandsWhileTheOthersMoveOn) {
    StartStage();
    // The fighter without a target is added first, so a loop over the fighters that gave up at it
    // would leave the chaser standing too.
    Fighter& lost = Add({0, 0, 0}, ColorCode::kRed);
    Fighter& chaser = Add({3, 0, 0}, ColorCode::kRed);
    Fighter& target = Add({3, 0, 4}, ColorCode::kGreen);
    lost.SetState(Fighter::kChasing);
    chaser.target = &target;
    chaser.SetState(Fighter::kChasing);
    const glm::vec3 start = lost.transform().position();
    Frames(20);
    EXPECT_EQ(lost.transform().position(), start);
    EXPECT_GT(chaser.transform().position().z, 1.0f);
}

TEST_F(SteeringTest, ChasersFightInReachAndChaseAgainWhenTheTargetLeaves) {
    StartStage();
    Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
    Fighter& green = Add({0, 0, 3}, ColorCode::kGreen);
    red.target = &green;
    red.SetState(Fighter::kChasing);
    for (int i = 0; i < 120 && red.state != Fighter::kFighting; ++i) Frames(1);
    ASSERT_EQ(red.state, Fighter::kFighting);
    EXPECT_LT(glm::distance(red.transform().position(), green.transform().position()), 1.0f);
    EXPECT_NEAR(red.transform().forward().z, 1.0f, 0.05f);  // facing the target
    // Moves the target well out of reach in one jump; a single frame must be enough for the
    // fighter to notice.
    green.transform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_EQ(red.state, Fighter::kChasing);
}

// The crowd's frames in every moving state: wanderers, box patrollers, runners and
// chasers, with boxes to steer round.
TEST_F(SteeringTest, SteadyFramesOfTheCrowdAllocateNothing) {
    StartStage();
    for (int i = 0; i < 4; ++i) {
        SceneObject& box = Make("box" + std::to_string(i));
        box.tag = "Box";
        box.transform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 0.5f, 2});
        box.AddComponent<BoxCollider>();
        gm->boxColliders.emplace_back(box.GetComponent<Collider>());
    }
    fight->totalCount = 1000000;  // no emoji at the state changes below
    for (int i = 0; i < 40; ++i) Add({-4.0f + 0.2f * static_cast<float>(i), 0, 0});
    for (int i = 0; i < 5; ++i) {
        Fighter& p = Add({-3.0f + 2.0f * static_cast<float>(i % 4), 1, 2});
        p.walkingOnBoxes = true;
        // Odd patrollers choose at random and even ones go in order from box 0, so both ways of
        // picking a box are measured.
        p.boxIndex = i % 2 ? -1 : 0;
        for (const Handle<Collider>& b : gm->boxColliders) p.boxes.emplace_back(&b->transform());
    }
    for (int i = 0; i < 10; ++i) {
        Fighter& runner = Add({static_cast<float>(i) - 5, 0, 4});
        runner.GetColored(ColorCode{1 + i % 2});
    }
    for (int i = 0; i < 6; ++i) {
        Fighter& chaser = Add({static_cast<float>(i) - 3, 0, -5}, ColorCode::kRed);
        chaser.target = &Add({static_cast<float>(i) - 3, 0, 5}, ColorCode::kGreen);
        // Puts 10.5 units between chaser and target, so that the chase outlasts the 22 frames run
        // below.
        chaser.target->transform().SetPosition({static_cast<float>(i) - 3, 0, 5.5f});
        chaser.SetState(Fighter::kChasing);
    }
    // Lets work done once after the setup, such as growing a buffer, happen before counting
    // starts.
    Frames(2);
    AllocationCounter counter;
    Frames(20);
    // Read straight after the frames, while counting is still on, so later allocations by the test
    // itself do not enter the result.
    EXPECT_EQ(counter.Count(), 0);
    int moving = 0;
    for (const Handle<Fighter>& f : fight->fighters) moving += f->state == Fighter::kChasing;
    EXPECT_EQ(moving, 6);  // the chasers were still chasing when counted
}

}  // namespace
}  // namespace hb::test
