#include <gmock/gmock.h>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_world.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContactTest : public PhysicsTest {};

// 40 units in one frame through a fighter 5 cm thick: far faster than any throw, and
// the ball is on neither side of the fighter at any frame's end.
TEST_F(ContactTest, FastBallThroughThinFighterEntersOnceThenExits) {
    MakeBox("Fighter", {0, 1, 0}, {0.6f, 2, 0.05f});
    SceneObject& ball = MakeBall("ball", {0, 1, -20});
    Frames(1);
    MoveAndStep(ball, {0, 1, 20});
    EXPECT_THAT(j.lines, ElementsAre("Fighter>ball", "ball>Fighter"));
    j.lines.clear();
    MoveAndStep(ball, {0, 1, 60});
    MoveAndStep(ball, {0, 1, 100});
    EXPECT_THAT(j.lines, ElementsAre("Fighter<ball", "ball<Fighter"));
}

TEST_F(ContactTest, StayingInsideDoesNotEnterAgain) {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& ball = MakeBall("ball", {0, 0.1f, 0});
    Frames(1);
    for (int i = 1; i <= 10; ++i) MoveAndStep(ball, {0.1f * i, 0.1f, 0});  // rolling on it
    EXPECT_THAT(j.lines, ElementsAre("Ground>ball", "ball>Ground"));
}

// One frame takes the ball through the box top and into the ground under it.
TEST_F(ContactTest, SeveralContactsInOneFrameComeInOrderOfFirstTouch) {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1});  // created later, touched first
    SceneObject& ball = MakeBall("ball", {0, 2, 0});
    Frames(1);
    MoveAndStep(ball, {0, -0.3f, 0});
    EXPECT_THAT(j.lines, ElementsAre("Box>ball", "ball>Box", "Ground>ball", "ball>Ground"));
}

// The pool takes a ball back inside its first hit: neither the rest of the ball nor the
// ground it would have reached later in the frame hears of it.
TEST_F(ContactTest, DeactivatingInACallbackStopsFurtherCallbacks) {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    SceneObject& ball = MakeBall("ball", {0, 2, 0});
    ball.GetComponent<ContactLog>()->onEnter = [&](Collider&) { ball.SetActive(false); };
    ball.AddComponent<ContactLog>(j);  // a second listener on the ball
    Frames(1);
    MoveAndStep(ball, {0, -0.3f, 0});
    EXPECT_THAT(j.lines, ElementsAre("Box>ball", "ball>Box"));
    j.lines.clear();
    Frames(2);
    EXPECT_THAT(j.lines, IsEmpty());  // no exit either: a ball that left the world parted silently
}

TEST_F(ContactTest, ContactNeedsATriggerAndAMover) {
    MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    MakeBox("Wall", {0, 0, 0}, {1, 1, 1}, /*trigger=*/true);  // overlapping, neither moves
    SceneObject& solid = MakeBall("solid", {0, 0, -3});
    solid.GetComponent<SphereCollider>()->isTrigger = false;
    Frames(1);
    MoveAndStep(solid, {0, 0, 3});
    EXPECT_THAT(j.lines, ElementsAre("Wall>solid", "solid>Wall"));  // not Box: solid on solid
}

// A pooled ball hidden on one side of a box and shown on the other must not be swept
// across it, whichever order the pool places and shows it in.
TEST_F(ContactTest, TeleportDoesNotSweep) {
    enum class Jump { ShowThenMove, MoveThenShow, ResetSweep, PlainMove };
    for (Jump jump : {Jump::ShowThenMove, Jump::MoveThenShow, Jump::ResetSweep, Jump::PlainMove}) {
        j.lines.clear();
        scene.reset();
        scene = std::make_unique<Scene>();
        MakeBox("Box", {0, 0, 0}, {1, 1, 1});
        SceneObject& ball = MakeBall("ball", {-5, 0, 0});
        Frames(1);
        if (jump == Jump::ShowThenMove || jump == Jump::MoveThenShow) {
            ball.SetActive(false);
            Frames(1);
        }
        if (jump == Jump::ShowThenMove) ball.SetActive(true);
        ball.transform().localPosition = {5, 0, 0};
        if (jump == Jump::MoveThenShow) ball.SetActive(true);
        if (jump == Jump::ResetSweep) ball.GetComponent<Rigidbody>()->ResetSweep();
        Frames(1);
        if (jump == Jump::PlainMove) {
            EXPECT_THAT(j.lines, ElementsAre("Box>ball", "ball>Box"));
        } else {
            EXPECT_THAT(j.lines, IsEmpty()) << static_cast<int>(jump);
        }
    }
}

// Callbacks that destroy what is later in the frame's list, and create colliders in the
// ball's path: the destroyed hear nothing, the created act from the next frame.
TEST_F(ContactTest, DestroyAndCreateDuringCallbacksIsSafe) {
    SceneObject& first = MakeBox("A", {0, 0, 0}, {1, 1, 0.1f});
    SceneObject& second = MakeBox("B", {0, 0, 2}, {1, 1, 0.1f});
    MakeBox("C", {0, 0, 4}, {1, 1, 0.1f});
    SceneObject& ball = MakeBall("ball", {0, 0, -2});
    first.GetComponent<ContactLog>()->onEnter = [&](Collider&) {
        scene->DestroyImmediate(second);
        MakeBox("late", {0, 0, 5}, {1, 1, 0.1f});
    };
    Frames(1);
    MoveAndStep(ball, {0, 0, 6});
    EXPECT_THAT(j.lines, ElementsAre("A>ball", "ball>A", "C>ball", "ball>C"));
    j.lines.clear();
    MoveAndStep(ball, {0, 0, 5});  // back into the late box, clear of C
    EXPECT_THAT(j.lines,
                ElementsAre("A<ball", "ball<A", "C<ball", "ball<C", "late>ball", "ball>late"));
}

TEST_F(ContactTest, DestroyingTheBallInsideItsHitEndsItsContacts) {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    MakeBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    SceneObject& ball = MakeBall("ball", {0, 2, 0});
    ball.GetComponent<ContactLog>()->onEnter = [&](Collider&) { scene->DestroyImmediate(ball); };
    Frames(1);
    MoveAndStep(ball, {0, -0.3f, 0});
    EXPECT_THAT(j.lines, ElementsAre("Box>ball", "ball>Box"));
    EXPECT_EQ(scene->FindService<PhysicsWorld>()->ContactCount(), 0);
    Frames(2);
}

TEST_F(ContactTest, BodyWithGravityFallsOntoTheGround) {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& ball = MakeBall("ball", {0, 2, 0});
    auto& body = *ball.GetComponent<Rigidbody>();
    body.isKinematic = false;
    body.useGravity = true;
    Frames(30);  // half a second: 1.2 m of fall, short of the ground
    EXPECT_THAT(j.lines, IsEmpty());
    EXPECT_NEAR(ball.transform().position().y, 2 - 9.81f * 0.5f * 0.5f / 2, 0.05f);
    Frames(15);
    EXPECT_THAT(j.lines, ElementsAre("Ground>ball", "ball>Ground"));
}

// Colliders of a body's children move with it unless the child has a body of its own;
// two bodies meet each other once per pair.
TEST_F(ContactTest, BodiesCarryTheirChildrenAndMeetOnce) {
    SceneObject& ball = MakeBall("ball", {0, 0, -5});
    SceneObject& shell = Make("shell", &ball.transform());
    shell.AddComponent<SphereCollider>().isTrigger = true;  // touches its own body: ignored
    shell.AddComponent<ContactLog>(j);
    SceneObject& other = MakeBall("other", {0, 0, 5});
    Frames(1);
    ball.transform().localPosition = {0, 0, 5};
    other.transform().localPosition = {0, 0, -5};  // they cross in the middle of the frame
    Frames(1);
    // The shell is larger, so it touches first.
    EXPECT_THAT(j.lines, ElementsAre("other>shell", "shell>other", "other>ball", "ball>other"));
}

}  // namespace
}  // namespace hb::test
