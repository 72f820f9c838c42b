/*
 * Checks how colour reaches fighters in two ways: by a splash, which depends on distance and on
 * whether the fighter walks on boxes, and by direct hits of a ball. Both tests start a stage,
 * place fighters by hand and call the game code directly, so the order of hits is fixed by the
 * test.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "match/ball.h"

namespace hb::test {
namespace {

// Splashes by where fighters stand: radius, strictness, and boxes versus ground.
class ImpactTest : public BattleTest {};

TEST_F(ImpactTest, SplashesReachOnlyGroundFightersStrictlyWithinTheirColoursRadius) {
    StartStage();
    // Makes the limits 2.0 for green and 2.0 * 1.5 = 3.0 for red, so red still colours at 2.99 and
    // no longer at 3.0.
    gm->tuning.ballRange = 2.0f;
    struct Case {
        ColorCode color;
        float distance;
        bool onBoxes;
        ColorCode expected;
    };
    constexpr ColorCode kGrey = ColorCode::kGrey, kRed = ColorCode::kRed,
                        kGreen = ColorCode::kGreen;
    const Case cases[] = {
        {kGreen, 1.99f, false, kGreen}, {kGreen, 2.0f, false, kGrey},  // green: ballRange, strict
        {kRed, 2.0f, false, kRed},      {kRed, 2.99f, false, kRed},    // red: half as far again
        {kRed, 3.0f, false, kGrey},     {kRed, 0.5f, true, kGrey},     // box walkers: never
    };
    for (const Case& c : cases) {
        // The splash lands on the origin, so x is the distance.
        Fighter& f = Add({c.distance, 0, 0});
        f.state = Fighter::kIdle;
        f.walkingOnBoxes = c.onBoxes;
        gm->CreateColorPool(c.color, {0, 0, 0});
        EXPECT_EQ(f.color, c.expected)
            << Code(c.color) << " at " << c.distance << (c.onBoxes ? " on boxes" : "");
        f.gameObject().SetActive(false);  // out of the next case's way
        f.color = ColorCode::kGreen;      // and never coloured again
    }
}

TEST_F(ImpactTest, ABallColoursTwoFightersInARowAndStillSplashes) {
    StartStage();
    gm->tuning.ballRange = 1.6f;
    Fighter& a = Add({0, 0, 0});
    Fighter& b = Add({0, 0, 1});
    for (Fighter* f : {&a, &b}) f->state = Fighter::kIdle;
    // Objects built here are called "splash", yet the count below looks for "color_pool_1", so it
    // relies on the pool naming them after the template.
    pool->templates.push_back(Builder("color_pool_1", [](Transform* p) -> SceneObject& {
        SceneObject& o = Scene::Current().CreateObject("splash", p);
        o.AddComponent<PoolObject>();
        return o;
    }));
    SceneObject& object = Make("ball");
    Ball& ball = object.AddComponent<Ball>();
    ball.color = ColorCode::kRed;
    ball.OnTriggerEnter(*a.GetComponent<Collider>());
    ball.OnTriggerEnter(*b.GetComponent<Collider>());
    EXPECT_EQ(a.color, ColorCode::kRed);
    EXPECT_EQ(b.color, ColorCode::kRed);
    // Hitting fighters does not use the ball up; the ground hit below does.
    EXPECT_TRUE(object.activeSelf());
    SceneObject& ground = themes->terrainObjs[0]->transform().GetChild(0).gameObject();
    ball.OnTriggerEnter(*ground.GetComponent<Collider>());
    EXPECT_FALSE(object.activeSelf());
    int splashes = 0;
    for (const Handle<SceneObject>& o : pool->pool)
        splashes += o->name == "color_pool_1" && o->activeSelf();
    EXPECT_EQ(splashes, 1);
}

}  // namespace
}  // namespace hb::test
