/*
 * Steps Animator components frame by frame and checks which state plays, how far it has run, and
 * how cross-fades, controller swaps and parameters behave. A controller describes the named states
 * and can be shared, while each Animator keeps its own current state and time. Normalized time is
 * the seconds played, scaled by speed, over the state's length; the expected values take one frame
 * as 1/60 s.
 */
#include "engine/render/animator.h"

#include <memory>

#include "engine/engine_fixture.h"
#include "engine/log.h"

namespace hb::test {
namespace {

// Lengths are in seconds, and the last argument tells whether the state loops. Walk comes first
// and is the state a new Animator starts in, which several tests rely on.
std::shared_ptr<const AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>("fighter");
    c->AddState("Walk", 1.0f, true).AddState("Punch", 0.5f, false).AddState("Run", 0.8f, true);
    return c;
}

class AnimatorTest : public EngineTest {
protected:
    // The base fixture is built before this initializer runs, so Make already works here.
    AnimatorTest() : anim(Make("fighter").AddComponent<Animator>(FighterController())) {}

    float Normalized() const { return anim.GetCurrentAnimatorStateInfo().normalizedTime; }

    Animator& anim;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAtZero) {
    AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
}

TEST_F(AnimatorTest, LoopingStateGrowsPastOne) {
    // 90 frames are 1.5 s of a 1 s state; the whole part counts finished loops and the fraction is
    // the place in the current one.
    Frames(90);
    EXPECT_NEAR(Normalized(), 1.5f, 1e-4f);
}

TEST_F(AnimatorTest, NonLoopingStateStopsAtOne) {
    anim.Play("Punch");
    // 15 frames are 0.25 s of 0.5 s. The next 45 bring the total to 1 s, twice the length, yet the
    // time holds at 1.
    Frames(15);
    EXPECT_NEAR(Normalized(), 0.5f, 1e-4f);
    Frames(45);
    EXPECT_FLOAT_EQ(Normalized(), 1.0f);
    EXPECT_FALSE(anim.GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimatorTest, SpeedScalesTheClock) {
    anim.speed = 2;
    Frames(30);
    EXPECT_NEAR(Normalized(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayRestartsEvenTheCurrentState) {
    anim.Play("Punch");
    // 27 frames are 0.45 s of 0.5 s, or 0.9, so the drop to 0 can only come from the second Play.
    Frames(27);
    EXPECT_GT(Normalized(), 0.85f);
    anim.Play("Punch");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    Frames(3);
    EXPECT_NEAR(Normalized(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownStateWarnsOnceAndKeepsTheCurrentState) {
    anim.Play("Punch");
    Frames(6);
    LogCapture log;
    anim.Play("Moonwalk");
    anim.Play("Moonwalk");
    anim.CrossFade("Moonwalk", 0.2f);
    // Play and CrossFade share the once-only warning for a name, so three calls log one. Punch
    // keeps its 6 frames, 0.1 s of 0.5 s.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Moonwalk"));
    EXPECT_TRUE(anim.IsName("Punch"));
    EXPECT_NEAR(Normalized(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeSwitchesAndBlendsFromTheOldState) {
    Frames(30);
    anim.CrossFade("Run", 0.25f);
    EXPECT_TRUE(anim.IsName("Run"));
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_TRUE(anim.GetTransitionSourceStateInfo().IsName("Walk"));
    // 6 frames are 0.1 s of the 0.25 s fade, a weight of 0.4; 9 more complete it at exactly 15
    // frames.
    Frames(6);
    EXPECT_NEAR(anim.transitionWeight(), 0.4f, 1e-4f);
    Frames(9);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_FLOAT_EQ(anim.transitionWeight(), 1.0f);
    // Fading to the state already playing does not restart it.
    float before = Normalized();
    anim.CrossFade("Run", 0.25f);
    EXPECT_FLOAT_EQ(Normalized(), before);
}

TEST_F(AnimatorTest, ReplacedControllerKeepsTheSameNamedState) {
    anim.Play("Run");
    Frames(24);  // 0.4 s of 0.8: halfway
    auto cup = std::make_shared<AnimatorController>("cup");
    cup->AddState("Idle", 2.0f).AddState("Run", 1.2f);
    anim.runtimeAnimatorController = cup;
    AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_FLOAT_EQ(info.length, 1.2f);
    // The fraction carries over, not the seconds: halfway through 0.8 s becomes halfway through
    // 1.2 s, where keeping 0.4 s would give 0.33.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ReplacedControllerWithoutTheStateStartsItsDefault) {
    anim.Play("Punch");
    Frames(10);
    auto other = std::make_shared<AnimatorController>("boss");
    other->AddState("Taunt", 1.0f).AddState("SwordAndShieldIdle", 1.5f);
    other->SetDefaultState("SwordAndShieldIdle");
    anim.runtimeAnimatorController = other;
    Frames(1);  // the swap is followed on the next step too, not only on reads
    EXPECT_TRUE(anim.IsName("SwordAndShieldIdle"));
    // Only the one frame after the swap counts; the 10 frames spent in Punch are dropped.
    EXPECT_NEAR(Normalized(), 1.0f / 60 / 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, OneControllerDrivesManyAnimatorsIndependently) {
    Animator& second = Make("other").AddComponent<Animator>(anim.runtimeAnimatorController);
    anim.Play("Punch");
    Frames(12);
    EXPECT_TRUE(second.IsName("Walk"));
    // The same 12 frames, 0.2 s, give 0.2 in the 1 s Walk and 0.4 in the 0.5 s Punch.
    EXPECT_NEAR(second.GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
    EXPECT_NEAR(Normalized(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersReadBackWhatWasSet) {
    anim.SetBool("grounded", true);
    anim.SetFloat("speed", 2.5f);
    anim.SetInteger("move", 3);
    anim.SetTrigger("hit");
    EXPECT_TRUE(anim.GetBool("grounded"));
    EXPECT_FLOAT_EQ(anim.GetFloat("speed"), 2.5f);
    EXPECT_EQ(anim.GetInteger("move"), 3);
    EXPECT_TRUE(anim.GetTrigger("hit"));
    anim.ResetTrigger("hit");
    EXPECT_FALSE(anim.GetTrigger("hit"));
    EXPECT_FALSE(anim.GetBool("missing"));
    EXPECT_EQ(anim.GetInteger("speed"), 0);  // a float is not an int
}

TEST_F(AnimatorTest, WithoutAControllerNothingPlays) {
    Animator& bare = Make("bare").AddComponent<Animator>();
    LogCapture log;
    bare.Play("Walk");
    bare.Play("Walk");
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(bare.GetCurrentAnimatorStateInfo().name.empty());
    EXPECT_FALSE(bare.IsName("Walk"));
}

}  // namespace
}  // namespace hb::test
