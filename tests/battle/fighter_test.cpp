/*
 * Covers a fighter's life in battle: finding an opponent, landing blows, falling through the air,
 * dying and ending the level, along with its sounds and emojis. Most tests place a few fighters by
 * hand, force a phase or state, and run frames at 60 per second. Blows raise the target's hit
 * count, which in turn starts the shared falling sequence, while Die takes a fighter off its
 * side's count and ends the level when that side is empty. The crowd size in totalCount scales the
 * emoji chance, so tests set it to make emojis rare or frequent.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/log.h"
#include "framework/effects/effect_manager.h"
#include "framework/effects/pool_particle.h"

namespace hb::test {
namespace {

class FighterTest : public BattleTest {};

TEST_F(FighterTest, EngageOppositePairsSlotsAndSpreadsTheSurplusOverTheLastTwo) {
    StartStage();
    std::vector<Fighter*> red, green;
    for (int i = 0; i < 7; ++i) red.push_back(&Add({i - 3.0f, 0, -3}, ColorCode::kRed));
    for (int i = 0; i < 4; ++i) green.push_back(&Add({i - 2.0f, 0, 3}, ColorCode::kGreen));
    // Slots 0 to 3 have a partner with the same number. Red slots 4, 5 and 6 have none and
    // alternate between green's last two: 2, 3, 2.
    const int expected[7] = {0, 1, 2, 3, 2, 3, 2};
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE("red slot " + std::to_string(p));
        // The expected table is indexed by slot, so it holds only if slots follow the order of
        // adding.
        ASSERT_EQ(red[p]->linePosition, p);
        red[p]->EngageOpposite();
        EXPECT_EQ(red[p]->target.Get(), green[expected[p]]);
    }
    // The smaller side pairs slot for slot.
    for (int p = 0; p < 4; ++p) {
        green[p]->EngageOpposite();
        EXPECT_EQ(green[p]->target.Get(), red[p]);
    }
}

TEST_F(FighterTest, EngageOppositeAgainstAnEmptySideEngagesNoOne) {
    StartStage();
    Fighter& lone = Add({0, 0, -3}, ColorCode::kRed);
    lone.EngageOpposite();
    EXPECT_FALSE(lone.target);
}

// A fighter in reach of its target: it fights, lands blows, and re-targets once the target
// falls while both sides still have members.
class FightTest : public BattleTest {
protected:
    // Puts the attacker straight into fighting without a chase. The target gets no target in
    // return, so blows go one way.
    void Engage(Fighter& attacker, Fighter& target) {
        attacker.target = &target;
        attacker.SetState(Fighter::kFighting);
    }
};

TEST_F(FightTest, ATargetThatDiesIsReplacedByTheNearestLivingEnemy) {
    StartStage();
    gm->phase = GameManager::kFight;
    Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
    // Added before the nearer enemy, so choosing the first living green in the list would pick
    // this one, at distance 4, over the one at distance 2.
    Fighter& far = Add({0, 0, 4}, ColorCode::kGreen);
    Fighter& target = Add({0, 0, 0.6f}, ColorCode::kGreen);
    Fighter& near = Add({2, 0, 0}, ColorCode::kGreen);
    Engage(red, target);
    Frames(45);  // past the first blow's delay
    ASSERT_EQ(red.state, Fighter::kFighting);
    target.Die();
    Frames(1);
    EXPECT_EQ(red.state, Fighter::kChasing);
    EXPECT_EQ(red.target.Get(), &near);
    EXPECT_NE(red.target.Get(), &far);
    Frames(60);  // it runs over and fights again
    EXPECT_EQ(red.state, Fighter::kFighting);
    EXPECT_EQ(red.target.Get(), &near);
}

TEST_F(FightTest, OnceASideIsEmptyTheWinnerStopsInsteadOfReTargeting) {
    StartStage();
    gm->phase = GameManager::kFight;
    Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
    Fighter& green = Add({0, 0, 0.6f}, ColorCode::kGreen);
    Engage(red, green);
    Frames(10);
    // The phase changes inside this call, before a frame runs. The winner then keeps its state and
    // its fallen target, as there is nobody left to chase.
    green.Die();
    EXPECT_EQ(gm->phase, GameManager::kResult);  // the battle ends with the last green
    Frames(5);
    EXPECT_EQ(red.state, Fighter::kFighting);
    EXPECT_EQ(red.target.Get(), &green);
}

TEST_F(FightTest, TheBlowThatEndsTheThresholdStartsTheFallingSequenceOnce) {
    struct Case {
        bool boss;
        int blows;
    };
    // A normal fighter's threshold is 10 blows and a boss's is 30.
    for (const Case c : {Case{false, 10}, Case{true, 30}}) {
        SCOPED_TRACE(c.boss ? "boss target" : "normal target");
        scene.reset();
        scene = std::make_unique<Scene>();
        StartStage();
        gm->phase = GameManager::kFight;
        fight->totalCount = 1000;  // no emoji routines in the count below
        Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
        Fighter& green = Add({0, 0, 0.6f}, ColorCode::kGreen);
        green.boss = c.boss;
        // Starts three blows short, so the loops below need few frames to reach the threshold.
        green.hit = c.blows - 3;
        Engage(red, green);
        while (green.hit < c.blows - 1) Frames(1);
        // One blow short, at 9 or 29, the sequence must not have started.
        EXPECT_FALSE(fight->fightersFalling);
        // Taken just before the deciding blow, so the one extra routine afterwards is the falling
        // sequence.
        const int before = scene->routines().Count();
        while (green.hit < c.blows) Frames(1);
        EXPECT_TRUE(fight->fightersFalling);
        // Nobody can fall (the one green attacker is not fighting), so the one sequence
        // keeps trying; more blows start no second one.
        EXPECT_EQ(scene->routines().Count(), before + 1);
        while (green.hit < c.blows + 4) Frames(1);
        EXPECT_EQ(scene->routines().Count(), before + 1);
        EXPECT_FALSE(red.dead || green.dead);
    }
}

TEST_F(FightTest, BlowsLandOncePerMoveAndSparkOnTheTarget) {
    StartStage();
    gm->phase = GameManager::kFight;
    // Sparks come from the effect pool; these stay out long enough to be counted.
    fight->assets.fighterHitPS = Builder("spark", [](Transform* p) -> SceneObject& {
        SceneObject& spark = Scene::Current().CreateObject("spark", p);
        spark.AddComponent<PoolParticle>().lifeTime = 100.0f;
        return spark;
    });
    Make("EffectManager").AddComponent<EffectManager>().infoPoolList = {
        {fight->assets.fighterHitPS, 1}};
    // The pool list is filled after the component is added, so a frame passes before a blow can
    // ask for a spark.
    Frames(1);
    Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
    Fighter& green = Add({0, 0, 0.6f}, ColorCode::kGreen);
    Engage(red, green);
    Frames(60 * 5);
    // A blow as each half-second move all but ends, after a first delay of at most 0.7 s.
    EXPECT_GE(green.hit, 8);
    EXPECT_LE(green.hit, 11);
    int sparks = 0;
    for (Transform* child : green.transform().children())
        sparks += child->gameObject().name == "spark";
    EXPECT_EQ(sparks, green.hit);
    EXPECT_EQ(red.hit, 0);
}

// Both sounds share one timer. After the sound at frame 30, frames 40 and 49 are too early and 50
// is 20 frames on, so it is heard. That also shows a refused sound does not restart the wait,
// since 49 came just before. Frame 70 is heard and 89, 19 frames later, is not.
TEST_F(FighterTest, BlowSoundsOfTheWholeCrowdAreAtLeastAThirdOfASecondApart) {
    StartStage();
    struct Step {
        int frame;    // when a blow sounds
        bool weapon;  // which of the two sounds
        bool heard;   // whether it started
    };
    // Frames at 60 per second: 0.33 s is 19.8 frames.
    const Step steps[] = {{30, false, true}, {40, true, false}, {49, false, false},
                          {50, true, true},  {70, false, true}, {89, true, false}};
    int frame = 0;
    for (const Step& s : steps) {
        Frames(s.frame - frame);
        frame = s.frame;
        // The shared time stamp moves when a sound starts, so a change in it stands for the sound
        // being heard.
        const float before = Fighter::timeplayPunch;
        s.weapon ? Fighter::Sound_Weapon() : Fighter::Sound_Punch();
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        EXPECT_EQ(Fighter::timeplayPunch != before, s.heard);
    }
}

TEST_F(FighterTest, EmojiChanceIsScaledByTheCrowdSize) {
    StartStage();
    Fighter& f = Add({0, 0, 0});
    // Enters the state again and again and counts the emojis that appear. The chance is one over
    // the crowd, so 4000 tries give 4000 / 20 = 200 and 4000 / 5 = 800.
    auto emojisShown = [&](int crowd, int tries) {
        fight->totalCount = crowd;
        int shown = 0;
        for (int i = 0; i < tries; ++i) {
            // No frame runs between the two counts, so the difference is what this one state
            // change added.
            const int before = gm->refs.canvas->childCount();
            f.SetState(Fighter::kWandering);  // chance 1
            shown += gm->refs.canvas->childCount() - before;
        }
        return shown;
    };
    // Expected 200 and 800; the bounds are about four standard deviations.
    const int few = emojisShown(20, 4000);
    EXPECT_GT(few, 145);
    EXPECT_LT(few, 255);
    const int many = emojisShown(5, 4000);
    EXPECT_GT(many, 700);
    EXPECT_LT(many, 900);
}

TEST_F(FighterTest, EmojiFollowsItsFighterAndGoesWithIt) {
    StartStage();
    fight->totalCount = 1;
    Fighter& f = Add({0, 0, 5});  // in front of the camera
    f.ShowRandomEmoji();
    ASSERT_EQ(gm->refs.canvas->childCount() > 0, true);
    // The newest emoji is the last child of the canvas.
    Emoji* emoji = gm->refs.canvas->GetChild(gm->refs.canvas->childCount() - 1)
                       .gameObject()
                       .GetComponent<Emoji>();
    ASSERT_NE(emoji, nullptr);
    // The emoji is destroyed later in the test, when a raw pointer would dangle; the handle can
    // still be asked whether it is alive.
    Handle<Emoji> handle = emoji;
    Frames(3);
    EXPECT_LT(handle->transform().localScale.x, 1.0f);  // growing in
    const glm::vec3 before = handle->transform().position();
    f.transform().SetPosition({2, 0, 5});
    Frames(1);
    EXPECT_GT(handle->transform().position().x, before.x);
    scene->Destroy(f.gameObject());
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(FighterTest, AnAirborneFighterFallsPerFrameAndLandsOnTheBoxTop) {
    StartStage();
    SceneObject& box = Make("box");
    box.tag = "Box";
    box.transform().SetPosition({3, 1, 0});  // a stack of two, its top at y = 2
    box.AddComponent<BoxCollider>().size = {1, 2, 1};
    gm->boxColliders = {box.GetComponent<Collider>()};
    Fighter& f = Add({0, 5, 0});
    // Starts half a unit above the box top, so it must stop at 2 while the other fighter falls on
    // to the floor.
    Fighter& onBox = Add({3, 2.5f, 0});
    f.state = onBox.state = Fighter::kIdle;  // no steering: only the fall
    Frames(1);
    // The fall speeds up by a sixtieth of a unit per frame: 1/60 in the first and 2/60 in the
    // second, 3/60 together. At that rate the 5 units take 24 frames, so the 120 below are ample.
    EXPECT_NEAR(f.transform().position().y, 5 - 1.0f / 60, 1e-5);
    Frames(1);
    EXPECT_NEAR(f.transform().position().y, 5 - 3.0f / 60, 1e-5);
    Frames(120);
    EXPECT_FLOAT_EQ(f.transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(onBox.transform().position().y, 2.0f);
    // Landing must clear the fall speed, or it would carry over into the next fall.
    EXPECT_EQ(onBox.vy, 0.0f);
}

TEST_F(FighterTest, DeathCountsGreysOutAndIsFinal) {
    StartStage();
    Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
    // A second red keeps the side from emptying, so this death does not end the level.
    Add({1, 0, 0}, ColorCode::kRed);
    Add({0, 0, 3}, ColorCode::kGreen);
    // Gives the fighter a weapon so that the greying of worn items can be checked as well as the
    // body's.
    red.EquipItem(0, 4);
    ASSERT_TRUE(red.outfit.itemObjs[0]);
    red.Die();
    EXPECT_TRUE(red.dead);
    EXPECT_EQ(fight->RedCount(), 1);
    EXPECT_TRUE(red.anim->IsName("SweepFall"));
    EXPECT_EQ(red.meshRenderer->material().name, "grey");
    EXPECT_EQ(red.outfit.itemObjs[0]->GetComponent<MeshRenderer>()->material().name, "grey");
    // Neither a second death nor a new state may have an effect now: the count must not drop again
    // and the fall animation must stay.
    red.Die();
    red.SetState(Fighter::kCelebrating);
    EXPECT_EQ(fight->RedCount(), 1);
    EXPECT_TRUE(red.anim->IsName("SweepFall"));
    EXPECT_EQ(gm->phase, GameManager::kThrowing);  // both sides still stand
}

TEST_F(FighterTest, TheLastDeathOfASideEndsTheLevelAndTheWinnersCelebrate) {
    struct Case {
        int dying;
        const char* log;
    };
    // Colour 1, red, is the player's side, so its last death logs a defeat and green's a victory.
    for (const Case c : {Case{1, "info: Defeat"}, Case{2, "info: Victory"}}) {
        SCOPED_TRACE(c.log);
        scene.reset();
        scene = std::make_unique<Scene>();
        StartStage();
        gm->phase = GameManager::kFight;
        Fighter& red = Add({0, 0, 0}, ColorCode::kRed);
        Fighter& green = Add({0, 0, 3}, ColorCode::kGreen);
        // Drops the messages of the setup and the earlier case, so the search below sees what this
        // death logged.
        Log::ClearRecent();
        (c.dying == 1 ? red : green).Die();
        EXPECT_EQ(gm->phase, GameManager::kResult);
        // 25 frames are about 0.42 s, just short of the half second; the ten after them bring it
        // to 0.58 s.
        Frames(25);  // the celebration waits half a second
        Fighter& winner = c.dying == 1 ? green : red;
        EXPECT_NE(winner.state, Fighter::kCelebrating);
        Frames(10);
        EXPECT_EQ(winner.state, Fighter::kCelebrating);
        const auto log = Log::Recent(5);
        EXPECT_NE(std::find(log.begin(), log.end(), c.log), log.end());
    }
}

}  // namespace
}  // namespace hb::test
