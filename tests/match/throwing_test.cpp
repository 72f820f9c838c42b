#include <gtest/gtest.h>

#include "arena/plus1.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "framework/camera/camera_shake_control.h"
#include "match/ball.h"
#include "match/bomb.h"
#include "match/match_fixture.h"

namespace hb::test {
namespace {

Template PooledTemplate(const std::string& name, bool ball) {
    Template t;
    t.name = name;
    t.build = [ball](Transform* parent) -> SceneObject& {
        SceneObject& o = Scene::Current().CreateObject("copy", parent);
        if (ball) {
            Ball& b = o.AddComponent<Ball>();
            b.color = ColorCode::kRed;
            b.tMultiplier = 1.0f;
            auto& collider = o.AddComponent<SphereCollider>();
            collider.isTrigger = true;
            collider.radius = 0.25f;
            o.AddComponent<Rigidbody>().isKinematic = true;
        } else {
            o.AddComponent<PoolObject>();
        }
        return o;
    };
    return t;
}

// The match in its throwing phase with a player at the near edge and a ground below.
class ThrowTest : public MatchTest {
protected:
    void BeforeStart() override {
        pool->templates = {PooledTemplate("ball_red", true), PooledTemplate("blood_1", false),
                           PooledTemplate("color_pool_1", false)};
        player->g = 9.8f;
        player->vStart = {0, 6, 6};
        player->weightX = 4;
        player->weightY = 4;
        player->minChange = 25;
        player->throwingCD = 0.5f;
        player->ballOffset = {0, -0.5f, 0};  // slides in from the air, clear of the ground
        player->ballSlideTime = 0.25f;
        for (int i = 0; i < Player::kAnchors; ++i) {
            SceneObject& anchor = Make("anchor" + std::to_string(i), &player->transform());
            anchor.transform().localPosition = {static_cast<float>(i - 1), 1.0f, -9.0f};
            player->redBallTransfs[i] = &anchor.transform();
        }
        GSystem::userData->powerup = powerup_;
        GSystem::SaveUserData();
        SceneObject& ground = Make("Floor");
        ground.tag = "Ground";
        ground.transform().localPosition = {0, -0.5f, 0};
        ground.AddComponent<BoxCollider>().size = {80, 1, 80};
        builder->y = 0;
        gm->tuning.ballRange = 1.6f;
    }
    // The first press leaves the aim prompt and already starts the drag; the finger stays
    // down while the first balls slide in.
    void StartThrowing() {
        Frames(30);
        Press({100, 100});
        ASSERT_EQ(gm->phase, GameManager::kThrowing);
        ASSERT_TRUE(player->mouseDown);
    }
    void Press(glm::vec2 p) {
        Input::QueuePress(p);
        Frames(1);
    }
    void MoveTo(glm::vec2 p) {
        Input::QueueMove(p);
        Frames(1);
    }
    void Release() {
        Input::QueueRelease();
        Frames(1);
    }
    // A new scene and record at (level, stage), for tables of whole stages.
    void Fresh(int level, int stage) {
        scene.reset();
        Time::Reset();
        Input::Reset();
        scene = std::make_unique<Scene>();
        Build(level, stage);
    }
    bool powerup_ = false;

    int ActiveCount(const std::string& name) {
        int n = 0;
        for (const Handle<SceneObject>& o : pool->pool)
            n += o && o->name == name && o->activeInHierarchy();
        return n;
    }
};

TEST_F(ThrowTest, SmallDragStepsAddUpFromTheSameReferencePoint) {
    Build(1, 1);
    StartThrowing();
    const float w = static_cast<float>(Screen::width());
    MoveTo({104, 100});  // 16 square pixels: below the threshold
    EXPECT_EQ(player->v0, player->vStart);
    MoveTo({105, 100});  // 25 from the unchanged reference point: applied
    EXPECT_FLOAT_EQ(player->v0.x, player->vStart.x + 5 * 4 / w);
    EXPECT_FLOAT_EQ(player->v0.y, player->vStart.y);
    MoveTo({105, 110});
    EXPECT_FLOAT_EQ(player->v0.z, player->vStart.z + 10 * 4 / w);
}

TEST_F(ThrowTest, ReleaseThrowsOnceAndNotWhileRecharging) {
    Build(1, 1);
    StartThrowing();
    Handle<Ball> held = player->balls[0];
    ASSERT_TRUE(held);

    Press({100, 100});
    Release();
    EXPECT_TRUE(player->recharging);
    Frames(2);
    EXPECT_GT(held->transform().position().z, -9.0f);  // on its way
    Press({100, 100});
    Release();  // still recharging: nothing more leaves the hand
    EXPECT_EQ(ActiveCount("ball_red"), 1);
    EXPECT_FALSE(player->mouseDown);
    Frames(35);  // past the cool-down: a fresh ball is held
    EXPECT_FALSE(player->recharging);
    EXPECT_TRUE(player->balls[0]);
    EXPECT_NE(player->balls[0], held);
}

TEST_F(ThrowTest, AThrowSnapsABallStillSlidingInToItsAnchor) {
    Build(1, 1);
    StartThrowing();
    Release();
    Frames(31);  // the cool-down is over: the next ball has just appeared at its offset
    ASSERT_FALSE(player->recharging);
    Handle<Ball> sliding = player->balls[0];
    ASSERT_TRUE(sliding);
    ASSERT_GT(glm::length(sliding->transform().localPosition), 0.1f);
    Press({100, 100});
    Release();
    // Thrown from the hand itself: its flight starts at the anchor, not at the offset.
    const glm::vec3 anchor = player->redBallTransfs[0]->position();
    const glm::vec3 start = sliding->transform().position();
    EXPECT_LT(glm::length(glm::vec2(start.x - anchor.x, start.y - anchor.y)), 0.15f);
}

TEST_F(ThrowTest, PowerUpThrowsThreeBallsWithOneVelocity) {
    powerup_ = true;
    Build(1, 1);
    StartThrowing();
    EXPECT_EQ(player->ballNum, 3);
    std::array<Handle<Ball>, 3> thrown = player->balls;
    for (const Handle<Ball>& b : thrown) ASSERT_TRUE(b);
    Release();
    Frames(5);
    const glm::vec3 d0 = thrown[0]->transform().position() - player->redBallTransfs[0]->position();
    for (int i = 1; i < 3; ++i) {
        const glm::vec3 d =
            thrown[i]->transform().position() - player->redBallTransfs[i]->position();
        EXPECT_NEAR(d.x, d0.x, 1e-4f);
        EXPECT_NEAR(d.y, d0.y, 1e-4f);
        EXPECT_NEAR(d.z, d0.z, 1e-4f);
    }
}

TEST_F(ThrowTest, GroundContactSplashesAndReturnsTheBall) {
    Build(1, 1);
    StartThrowing();
    Handle<Ball> ball = player->balls[0];
    Release();
    Frames(150);  // well past the landing
    EXPECT_FALSE(ball->gameObject().activeSelf());
    EXPECT_EQ(ActiveCount("color_pool_1"), 1);
    EXPECT_EQ(ActiveCount("blood_1"), 1);
    Frames(300);  // splashes live five seconds
    EXPECT_EQ(ActiveCount("color_pool_1"), 0);
}

TEST_F(ThrowTest, UntouchedBallIsReleasedTenUnitsBelowTheFloor) {
    Build(1, 1);
    StartThrowing();
    scene->Find("Floor")->SetActive(false);
    Handle<Ball> ball = player->balls[0];
    Release();
    float lowest = 0;
    for (int i = 0; i < 400 && ball->gameObject().activeSelf(); ++i) {
        lowest = ball->transform().position().y;
        Frames(1);
    }
    EXPECT_FALSE(ball->gameObject().activeSelf());
    EXPECT_LE(lowest, -10.0f + 1.0f);
}

TEST_F(ThrowTest, BombsTurnChangeSidesAndBurstOnTheSecondMarkOfTheirColour) {
    Build(1, 1);
    SceneObject& object = Make("bomb");
    Bomb& bomb = object.AddComponent<Bomb>();
    Handle<Bomb> handle = bomb;
    CameraShakeControl& shake = Make("CameraRig").AddComponent<CameraShakeControl>();
    gm->bombs = {handle};
    gm->tuning.bombRange = 3.2f;
    pool->templates.push_back(PooledTemplate("explosion_1", false));
    gm->CreateColorPool(ColorCode::kRed, {2.3f, 0, 0});  // within 1.5 x 1.6 of a red splash
    EXPECT_EQ(bomb.color, ColorCode::kRed);
    gm->CreateColorPool(ColorCode::kGreen, {1.7f, 0, 0});  // a green splash must be nearer
    EXPECT_EQ(bomb.color, ColorCode::kRed);
    gm->CreateColorPool(ColorCode::kGreen, {1.5f, 0, 0});
    EXPECT_EQ(bomb.color, ColorCode::kGreen);
    gm->CreateColorPool(ColorCode::kRed, {0, 0, 1});
    EXPECT_EQ(bomb.color, ColorCode::kRed);
    EXPECT_EQ(ActiveCount("explosion_1"), 0);
    EXPECT_LE(shake.time, 0.0f);
    gm->CreateColorPool(ColorCode::kRed, {0, 0, 1});
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(ActiveCount("explosion_1"), 1);
    EXPECT_GT(shake.time, 0.0f);  // the blast shakes the view
}

// Three power-up balls landing together mark a bomb three times within one frame; its
// object goes only at the frame's end, and it must burst once.
TEST_F(ThrowTest, ABombMarkedThriceInOneFrameBurstsOnce) {
    Build(1, 1);
    SceneObject& object = Make("bomb");
    Handle<Bomb> bomb = object.AddComponent<Bomb>();
    gm->bombs = {bomb};
    gm->tuning.bombRange = 3.2f;
    pool->templates.push_back(PooledTemplate("explosion_1", false));
    {
        Scene::CallbackScope frame(*scene);  // as inside the contact step
        for (int i = 0; i < 3; ++i) gm->CreateColorPool(ColorCode::kRed, {0, 0, 1});
    }
    Frames(1);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(ActiveCount("explosion_1"), 1);
}

// A debug stage step while a throw is cooling down: the throw's late fetch must not add a
// ball to the next stage's hand, where it would sit unthrown for the whole stage.
TEST_F(ThrowTest, AStageStepRightAfterAThrowLeavesTheNextHandAsNormal) {
    for (KeyCode step : {KeyCode::A, KeyCode::D}) {
        for (bool startAtOnce : {true, false}) {
            Fresh(1, 2);
            gm->StartLevel(1, 2);
            StartThrowing();
            Release();
            Frames(10);  // well within the cool-down
            ASSERT_TRUE(player->recharging);
            Input::QueueKeyDown(step);
            Frames(1);
            Input::QueueKeyUp(step);
            ASSERT_EQ(gm->phase, GameManager::kStartPanel);
            // The next stage starts before or after the old cool-down would have ended.
            if (!startAtOnce) Frames(40);
            gm->StartLevel(GSystem::userData->level, GSystem::userData->stage);
            Frames(60);
            const std::string name =
                std::string(step == KeyCode::A ? "A" : "D") + (startAtOnce ? " at once" : " later");
            EXPECT_EQ(ActiveCount("ball_red"), 1) << name;
            ASSERT_TRUE(player->balls[0]) << name;
            EXPECT_TRUE(player->balls[0]->gameObject().activeInHierarchy()) << name;
            EXPECT_FALSE(player->recharging) << name;
        }
    }
}

TEST_F(ThrowTest, PoolHandsOutByNameAndReusesReleasedCopies) {
    Build(1, 1);
    LogCapture log;
    EXPECT_EQ(pool->GetObject("nothing", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Cannot find pool object"));
    SceneObject* a = pool->GetObject("blood_1", nullptr);
    SceneObject* b = pool->GetObject("blood_1", nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->name, "blood_1");
    a->transform().SetPosition({1, 2, 3});
    pool->ReleaseObject(*a);
    SceneObject& parent = Make("parent");
    parent.transform().SetPosition({5, 0, 0});
    EXPECT_EQ(pool->GetObject("blood_1", &parent.transform()), a);
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace hb::test
