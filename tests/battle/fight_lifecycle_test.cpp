/*
 * Follows a normal stage from the map's crowd through colouring, line-up, gauge and fight to the
 * falling sequence, checking the counts and phases that lead from one step to the next.
 * LifecycleTest sets how many plain fighters, cup carriers and bosses the map holds and then
 * starts the stage. FallingTest begins in the fight phase instead, with pairs already in combat,
 * so that the choice of who falls is seen on its own. Cases that loop replace the whole scene, so
 * pointers from one pass must not be used in the next.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/log.h"
#include "match/ball.h"

namespace hb::test {
namespace {

// A stage whose map holds `plain` ground fighters and `cups` cup carriers in a row across
// the middle, and optionally a boss.
class LifecycleTest : public BattleTest {
protected:
    // Cup carriers come first and the boss last, and tests rely on it: with two cups, crowd[0] and
    // crowd[1] carry them, and fighters.back() is the boss. Ten fighters spread from x -4.5 to
    // 4.5, one unit apart.
    void MapFighters(Transform& node) override {
        for (int i = 0; i < plain + cups; ++i) {
            SceneObject& o = TestFighter(&node, i < cups);
            o.transform().localPosition = {static_cast<float>(i) - 4.5f, 0, 0};
        }
        if (withBoss) {
            SceneObject& o = TestFighter(&node, false);
            o.transform().localPosition = {0, 0, 4};
            o.GetComponent<Fighter>()->boss = true;
        }
    }
    // The three fields are set before StartStage because the map's builder reads them while the
    // stage is being built.
    void StartWith(int plainCount, int cupCount, bool boss = false) {
        plain = plainCount;
        cups = cupCount;
        withBoss = boss;
        StartStage();
    }
    // Returns a copy of the list because colouring a cup carrier appends to fight->fighters, which
    // would upset a loop running over the vector itself.
    std::vector<Fighter*> Crowd() {
        std::vector<Fighter*> out;
        for (const Handle<Fighter>& f : fight->fighters) out.push_back(f.Get());
        return out;
    }

    int plain = 0, cups = 0;
    bool withBoss = false;
};

TEST_F(LifecycleTest, StartLevelTakesTheMapsCrowdAndCountsTwoMoreForEveryCup) {
    StartWith(8, 2);
    ASSERT_EQ(fight->fighters.size(), 10u);
    // Eight plain fighters count one each and two cup carriers three each: 8 + 2 * 3 = 14.
    EXPECT_EQ(fight->totalCount, 14);
    for (Fighter* f : Crowd()) {
        EXPECT_EQ(f->color, ColorCode::kGrey);
        EXPECT_EQ(f->state, Fighter::kWandering);
    }
    // One sum checks all three counters, since none of them goes below zero.
    EXPECT_EQ(fight->RedCount() + fight->GreenCount() + fight->tauntingCount, 0);
}

TEST_F(LifecycleTest, ColouringACupCarrierReleasesTwoFightersAndTheLineUpStartsAtTheTotal) {
    StartWith(8, 2);
    std::vector<Fighter*> crowd = Crowd();
    crowd[0]->GetColored(ColorCode::kRed);  // a cup carrier
    EXPECT_EQ(fight->RedCount(), 3);
    EXPECT_EQ(fight->fighters.size(), 12u);
    EXPECT_FALSE(crowd[0]->cupObj->activeSelf());
    // The list held ten, so indices 10 and 11 are the two the carrier released. They appear where
    // it stands and run to the line from there.
    for (size_t i = 10; i < 12; ++i) {
        const Fighter& added = *fight->fighters[i];
        EXPECT_EQ(added.color, ColorCode::kRed);
        EXPECT_EQ(added.state, Fighter::kRunningToLine);
        EXPECT_FALSE(added.carryingCup);
        EXPECT_LT(glm::distance(added.transform().position(), crowd[0]->transform().position()),
                  1e-4);
    }
    EXPECT_EQ(fight->indexedFighters[0].size(), 3u);
    // The plus sign shows the three won at once.
    bool plus3 = false;
    for (Transform* sign : gm->refs.plusSignsTransf->children())
        plus3 |= sign->gameObject().activeSelf() && sign->gameObject().name == "plus3";
    EXPECT_TRUE(plus3);

    crowd[1]->GetColored(ColorCode::kGreen);  // the other cup carrier
    EXPECT_EQ(fight->GreenCount(), 3);
    // Indices 2 to 8 give three reds (3, 5, 7) and four greens (2, 4, 6, 8). With three units from
    // each cup that makes 13, one short of the total, so the phase must not change yet.
    for (size_t i = 2; i < 9; ++i)
        crowd[i]->GetColored(i % 2 ? ColorCode::kRed : ColorCode::kGreen);
    EXPECT_EQ(gm->phase, GameManager::kThrowing);  // 13 of 14
    crowd[9]->GetColored(ColorCode::kRed);
    EXPECT_EQ(fight->RedCount() + fight->GreenCount(), 14);
    EXPECT_EQ(gm->phase, GameManager::kLineUp);
}

TEST_F(LifecycleTest, ABossOfANormalStageStartsGreenAndTauntingAndIsNotWaitedFor) {
    StartWith(3, 0, true);
    Fighter& boss = *fight->fighters.back();
    EXPECT_EQ(boss.color, ColorCode::kGreen);
    EXPECT_EQ(boss.state, Fighter::kTaunting);
    // The boss is left out of the total, the green count and the green line slots, so three
    // coloured fighters are enough for the line-up even though four stand on the map.
    EXPECT_EQ(fight->totalCount, 3);
    for (size_t i = 0; i < 3; ++i) fight->fighters[i]->GetColored(ColorCode::kRed);
    EXPECT_EQ(gm->phase, GameManager::kLineUp);
    EXPECT_EQ(fight->GreenCount(), 0);
    EXPECT_TRUE(fight->indexedFighters[1].empty());
}

TEST_F(LifecycleTest, ALineUpOfOneColourEndsTheLevelWithoutGaugeOrFight) {
    struct Case {
        ColorCode color;
        GameManager::Phase phase;
        const char* log;  // empty: no end
    };
    const Case cases[] = {{ColorCode::kRed, GameManager::kResult, "Victory"},
                          {ColorCode::kGreen, GameManager::kResult, "Defeat"},
                          // both sides: the gauge opens
                          {ColorCode::kGrey, GameManager::kPowerGauge, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Code(c.color));
        // The old scene is destroyed before the new one is constructed; assigning make_unique
        // alone would have both alive for a moment.
        scene.reset();
        scene = std::make_unique<Scene>();
        StartWith(4, 0);
        // Cleared for each case, or the "Victory" of the first would still be found in the second.
        Log::ClearRecent();
        int k = 0;
        // Grey is no side and stands here for a mixed crowd: the codes alternate 1, 2, 1, 2,
        // giving two fighters to each side.
        for (Fighter* f : Crowd())
            f->GetColored(IsSide(c.color) ? c.color : ColorCode{1 + k++ % 2});
        ASSERT_EQ(gm->phase, GameManager::kLineUp);
        // Allows eight seconds at 60 frames each but stops on the frame the fourth fighter taunts,
        // so the phase is checked right at the end of the line-up.
        for (int i = 0; i < 60 * 8 && fight->tauntingCount < 4; ++i) Frames(1);
        EXPECT_EQ(fight->tauntingCount, 4);
        EXPECT_EQ(gm->phase, c.phase);
        Frames(2);
        const auto log = Log::Recent(10);
        // The mixed case has an empty log, which equals neither word, so both must be absent
        // there.
        EXPECT_EQ(std::find(log.begin(), log.end(), "info: Victory") != log.end(),
                  std::string(c.log) == "Victory");
        EXPECT_EQ(std::find(log.begin(), log.end(), "info: Defeat") != log.end(),
                  std::string(c.log) == "Defeat");
    }
}

TEST_F(LifecycleTest, TheLineUpTimeOutPutsEveryFighterInLineOnce) {
    StartWith(4, 0);
    fight->tuning.speedRunning = 0.3f;  // too slow to reach the slots in time
    int k = 0;
    for (Fighter* f : Crowd()) f->GetColored(ColorCode{1 + k++ % 2});
    Frames(1);
    EXPECT_NE(Crowd()[0]->state, Fighter::kTaunting);
    // With the frame above this makes 175, five short of three seconds at 60 frames each. The next
    // eight reach 183, so the time-out has to fall between the two checks.
    Frames(60 * 3 - 6);
    EXPECT_EQ(gm->phase, GameManager::kLineUp);  // nobody in line yet, still waiting
    Frames(8);
    for (Fighter* f : Crowd()) EXPECT_EQ(f->state, Fighter::kTaunting);
    EXPECT_EQ(gm->phase, GameManager::kPowerGauge);  // the gauge opens regardless
    // The taunts started at the time-out are not restarted every frame after it.
    const float t = Crowd()[0]->anim->GetCurrentAnimatorStateInfo().normalizedTime;
    Frames(10);
    EXPECT_GT(Crowd()[0]->anim->GetCurrentAnimatorStateInfo().normalizedTime, t);
}

TEST_F(LifecycleTest, TheFightStartsWithBothSidesAndEndsAtOnceWithOne) {
    StartWith(0, 0);
    Fighter& red = Add({0, 0, -3}, ColorCode::kRed);
    Fighter& green = Add({0, 0, 3}, ColorCode::kGreen);
    red.velocity = {1, 0, 0};
    // The argument is a delay in seconds: after 30 frames the fighters still taunt, and after 61
    // the one-second wait is over.
    fight->StartFight(1.0f);
    Frames(30);
    EXPECT_EQ(red.state, Fighter::kTaunting);
    Frames(31);
    EXPECT_EQ(gm->phase, GameManager::kFight);
    EXPECT_EQ(red.target.Get(), &green);
    EXPECT_EQ(green.target.Get(), &red);
    // Either state is right, as a chaser may already have its target in reach.
    EXPECT_TRUE(red.state == Fighter::kChasing || red.state == Fighter::kFighting);

    // The second half needs a scene without the first fight's green fighter, so that red stands
    // alone.
    scene.reset();
    scene = std::make_unique<Scene>();
    StartWith(0, 0);
    Add({0, 0, -3}, ColorCode::kRed);
    Log::ClearRecent();
    fight->StartFight(0.0f);
    Frames(1);
    EXPECT_EQ(gm->phase, GameManager::kResult);
}

TEST_F(LifecycleTest, FriendshipLevelsSetTheTargetRatio) {
    StartWith(0, 0);
    // The level is a zero-based index into {0.5, 1, 2, 3}, so 2 gives 2.0 and 7 is past the end.
    fight->SetFriendshipLevel(2);
    EXPECT_FLOAT_EQ(fight->friendshipPowerup, 2.0f);
    fight->SetFriendshipLevel(7);  // no such level: logged, unchanged
    EXPECT_FLOAT_EQ(fight->friendshipPowerup, 2.0f);
}

// Twelve pairs in reach of each other, every one beaten once, so whatever colour the
// sequence picks has a fighter to fall.
class FallingTest : public LifecycleTest {
protected:
    void Pairs(int n) {
        for (int i = 0; i < n; ++i) {
            // Partners stand 0.6 apart across the middle, and pairs are one unit from each other.
            Fighter& r = Add({static_cast<float>(i) - 6, 0, -0.3f}, ColorCode::kRed);
            Fighter& g = Add({static_cast<float>(i) - 6, 0, 0.3f}, ColorCode::kGreen);
            // Fighting without the fight routine: the sequence alone decides who falls.
            r.state = g.state = Fighter::kFighting;
            r.target = &g;
            g.target = &r;
            // Hits run 1, 2, 3, 1 and so on, never 0, because an unbeaten fighter cannot be picked
            // to fall.
            r.hit = g.hit = 1 + i % 3;
        }
    }
    // The colours in the order they fell, read each frame (at most one falls per frame).
    std::string Falls(int count) {
        // Each frame appends one letter for every death since the last, starting from none, so
        // nobody may be dead before the call. After 30 seconds of frames it returns what it has,
        // and a stalled sequence fails the comparison instead of hanging.
        std::string order;
        int red = 0, green = 0;
        for (int frame = 0; frame < 60 * 30 && static_cast<int>(order.size()) < count; ++frame) {
            Frames(1);
            order.append(static_cast<size_t>(Dead(ColorCode::kRed) - red), 'R');
            order.append(static_cast<size_t>(Dead(ColorCode::kGreen) - green), 'G');
            red = Dead(ColorCode::kRed);
            green = Dead(ColorCode::kGreen);
        }
        return order;
    }
};

TEST_F(FallingTest, FallsKeepFallenGreenOverFallenRedNearTheFriendship) {
    struct Case {
        float friendship;
        const char* order;
    };
    // The orders fit a rule where, after a first red, green falls while fallenGreen / fallenRed is
    // at or below the friendship. For 2.0: 0/1, 1/1 and 2/1 each give green, 3/1 gives red, then
    // 3/2 and 4/2 give green and 5/2 red. For 0.5: 0/1 gives green, 1/1 red, 1/2 green.
    const Case cases[] = {{2.0f, "RGGGRGGRGG"}, {0.5f, "RGRGRRGRRG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendship);
        scene.reset();
        scene = std::make_unique<Scene>();
        StartWith(0, 0);
        gm->phase = GameManager::kFight;
        // Ten falls take at most seven from one side, so twelve pairs keep both sides standing
        // throughout.
        Pairs(12);
        fight->friendshipPowerup = c.friendship;
        fight->LetFightersFall();
        EXPECT_TRUE(fight->fightersFalling);
        EXPECT_EQ(Falls(10), c.order);
    }
}

TEST_F(FallingTest, TheMostBeatenFighterFallsAndUnbeatenOnesNever) {
    StartWith(0, 0);
    gm->phase = GameManager::kFight;
    Pairs(3);
    // Red targets of green attackers: hits 0, 2 and 2; the first of the two twos falls.
    for (int i = 0; i < 3; ++i) fight->indexedFighters[0][i]->hit = i == 0 ? 0 : 2;
    fight->LetNextFighterFall(ColorCode::kRed);
    EXPECT_TRUE(fight->indexedFighters[0][1]->dead);
    EXPECT_FALSE(fight->indexedFighters[0][2]->dead);
    EXPECT_EQ(fight->fallenRed, 1);
    // The fallen fighter keeps its place in the list, so index 2 is still the third red. Now no
    // living red has a hit, and the two calls below must change nothing.
    fight->indexedFighters[0][2]->hit = 0;
    fight->LetNextFighterFall(ColorCode::kRed);
    fight->LetNextFighterFall(ColorCode::kRed);
    EXPECT_EQ(Dead(ColorCode::kRed), 1);
    EXPECT_EQ(fight->fallenRed, 1);
    EXPECT_EQ(fight->RedCount(), 2);
}

TEST_F(FallingTest, ABeatenBossFallsFirstOnlyWhenBeatenMoreAndCountsThree) {
    StartWith(0, 0);
    gm->phase = GameManager::kFight;
    Pairs(2);
    Fighter& boss = *fight->indexedFighters[1][0];
    boss.boss = true;
    // A boss's hits weigh one each and a plain fighter's three: 5 * 1 against 2 * 3, so the plain
    // one goes first despite having fewer hits.
    boss.hit = 5;                           // weighs 5
    fight->indexedFighters[1][1]->hit = 2;  // weighs 6
    fight->LetNextFighterFall(ColorCode::kGreen);
    EXPECT_FALSE(boss.dead);
    EXPECT_EQ(fight->fallenGreen, 1);
    Add({5, 0, 0}, ColorCode::kGreen);  // keeps green from emptying
    fight->LetNextFighterFall(ColorCode::kGreen);
    EXPECT_TRUE(boss.dead);
    // One for the plain fighter and three for the boss.
    EXPECT_EQ(fight->fallenGreen, 4);
}

TEST_F(LifecycleTest, BallsColourWhatTheyTouchByWhereTheyLand) {
    StartWith(0, 0);
    gm->tuning.ballRange = 1.6f;
    gm->tuning.bombRange = 3;
    SceneObject& box = Make("box");
    box.tag = "Box";
    box.transform().SetPosition({2, 0.5f, 2});
    box.AddComponent<BoxCollider>();
    // Made as the box's first child, because the paint is looked for on the renderer there.
    Make("Crates", &box.transform()).AddComponent<MeshRenderer>();
    fight->assets.red.name = "paint_red";
    Fighter& onBox = Add({2, 1, 2});
    onBox.walkingOnBoxes = true;
    // About 0.89 from the box's centre along the ground, well inside the ball range of 1.6, so if
    // it stays grey that is due to standing beside the box and not to distance.
    Fighter& nearBox = Add({2.4f, 0, 1.2f});
    Fighter& ground = Add({-2, 0, -2});
    Fighter& farAway = Add({4.5f, 0, -5});
    for (Fighter* f : {&onBox, &nearBox, &ground, &farAway}) f->state = Fighter::kIdle;

    SceneObject& ballObject = Make("ball");
    Ball& ball = ballObject.AddComponent<Ball>();
    ball.color = ColorCode::kRed;
    // The trigger is called directly and no frame runs after the fighters are placed, so the
    // distances used below hold exactly.
    ball.OnTriggerEnter(*farAway.GetComponent<Collider>());  // a direct hit
    EXPECT_EQ(farAway.color, ColorCode::kRed);
    EXPECT_TRUE(ballObject.activeSelf());  // and the ball flies on

    ballObject.transform().SetPosition({2, 1.2f, 2});
    ball.OnTriggerEnter(*box.GetComponent<Collider>());
    EXPECT_EQ(onBox.color, ColorCode::kRed);
    EXPECT_EQ(nearBox.color, ColorCode::kGrey);  // on the ground next to the box
    EXPECT_EQ(
        box.transform().GetChild(0).gameObject().GetComponent<MeshRenderer>()->material().name,
        "paint_red");

    gm->CreateColorPool(ColorCode::kGreen,
                        {-2, 0, -1});  // a green splash reaches the ground fighter
    EXPECT_EQ(ground.color, ColorCode::kGreen);
    EXPECT_EQ(onBox.color, ColorCode::kRed);
    farAway.color = ColorCode::kGrey;  // as if grey again, to show the blast's reach
    // nearBox is about 2.28 from the blast, inside the bomb range of 3, and farAway about 4.27.
    gm->CreateExplosion(ColorCode::kRed, {3, 0, -1});  // a blast reaches the rest, box or not
    EXPECT_EQ(nearBox.color, ColorCode::kRed);
    EXPECT_EQ(farAway.color, ColorCode::kGrey);  // over four units away
    // onBox, nearBox and farAway's earlier hit. Setting farAway's colour field back to grey by
    // hand did not lower the count.
    EXPECT_EQ(fight->RedCount(), 3);
    EXPECT_EQ(fight->GreenCount(), 1);
}

}  // namespace
}  // namespace hb::test
