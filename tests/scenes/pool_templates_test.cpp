/*
 * Exercises the templates of the arena's object pool through the pool itself: balls, splashes,
 * blood, explosions and score signs. The fixture fills an ObjectPool from MakePoolTemplates, and
 * tests take copies with Get, run frames and give them back with ReleaseObject. Many tests take
 * the same name again and compare addresses, because a reused copy must look and play like a new
 * one. The pool's own rules are covered too: no copy is lent twice, a moved copy keeps its world
 * place, and a new stage cancels delayed releases.
 */
#include "scenes/gameplay/pool_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/object_pool.h"
#include "arena/plus1.h"
#include "arena/pool_object.h"
#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/ball.h"

namespace hb::test {
namespace {

// Goes into the templates and into the expected splash size, so the two cannot drift apart.
constexpr float kBallRange = 1.6f;

class PoolTemplatesTest : public EngineTest {
protected:
    PoolTemplatesTest() {
        pool = &Make("ObjectPool").AddComponent<ObjectPool>();
        pool->templates = MakePoolTemplates(kBallRange);
        world = &Make("World").transform();
    }

    // Without a parent the copy goes under world. EXPECT is used because ASSERT needs a function
    // that returns void, and this one returns a reference.
    SceneObject& Get(const std::string& name, Transform* parent = nullptr) {
        SceneObject* object = pool->GetObject(name, parent ? parent : world);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Adds up the particles of all systems under the root, since an effect may be made of several.
    static int LiveParticles(const SceneObject& root) {
        std::vector<ParticleSystem*> systems;
        root.GetComponentsInChildren(systems, true);
        int n = 0;
        for (const ParticleSystem* ps : systems) n += ps->particleCount();
        return n;
    }

    ObjectPool* pool = nullptr;
    Transform* world = nullptr;
};

TEST_F(PoolTemplatesTest, EveryPoolNameBuildsOneRootCarryingItsPoolComponent) {
    Canvas& canvas = Canvas::Create("Canvas");
    struct Case {
        const char* name;
        ColorCode ballColor;  // grey: not a ball
        const char* sign;
    };
    // Grey doubles as the mark for "not a ball", so a case with this colour skips the ball checks.
    constexpr ColorCode kNoBall = ColorCode::kGrey;
    const Case cases[] = {
        {"ball_red", ColorCode::kRed, nullptr},
        {"ball_green", ColorCode::kGreen, nullptr},
        {"blood_1", kNoBall, nullptr},
        {"blood_2", kNoBall, nullptr},
        {"color_pool_1", kNoBall, nullptr},
        {"color_pool_2", kNoBall, nullptr},
        {"explosion_1", kNoBall, nullptr},
        {"explosion_2", kNoBall, nullptr},
        {"plus1", kNoBall, "+1"},
        {"plus3", kNoBall, "+3"},
    };
    std::vector<std::string> names;
    for (const Template& t : pool->templates) names.push_back(t.name);
    // Equal counts, together with the search for each case name below, prove that the templates
    // hold these ten names and no others.
    ASSERT_EQ(names.size(), std::size(cases));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end());
        // Signs are interface elements and need the canvas as their parent; the rest stand in the
        // world.
        Transform* parent = c.sign ? &canvas.transform() : world;
        SceneObject& root = Get(c.name, parent);
        EXPECT_EQ(root.name, c.name);
        EXPECT_EQ(root.transform().parent(), parent);
        EXPECT_NE(root.GetComponent<PoolObject>(), nullptr);
        if (c.ballColor != kNoBall) {
            Ball* ball = root.GetComponent<Ball>();
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->color, c.ballColor);
            EXPECT_GT(ball->tMultiplier, 0.0f);
            SphereCollider* collider = root.GetComponent<SphereCollider>();
            ASSERT_NE(collider, nullptr);
            // A trigger reports contacts without pushing, and a kinematic body is not moved by
            // forces, so physics does not disturb the ball's flight.
            EXPECT_TRUE(collider->isTrigger);
            ASSERT_NE(root.GetComponent<Rigidbody>(), nullptr);
            EXPECT_TRUE(root.GetComponent<Rigidbody>()->isKinematic);
        }
        if (c.sign) {
            EXPECT_NE(root.GetComponent<RectTransform>(), nullptr);
            EXPECT_NE(root.GetComponent<Plus1>(), nullptr);
            ASSERT_NE(root.GetComponent<Text>(), nullptr);
            EXPECT_EQ(root.GetComponent<Text>()->text, c.sign);
        }
    }
}

// The game scales a splash (by 1.5 for red, by bombRange / ballRange for a bomb); the
// grow-in must play under that scale and settle at the ball's range times it.
TEST_F(PoolTemplatesTest, SplashGrowsInToTheBallRangeUnderTheGamesScale) {
    const MeshData* splat = MeshLibrary::Find(kSplatMeshId);
    ASSERT_NE(splat, nullptr);
    // The mesh reaches about 1 from its centre, so its scale can be read as the range it covers.
    EXPECT_NEAR(splat->bounds.max.x, 1.0f, 0.5f);
    EXPECT_LT(splat->bounds.max.y - splat->bounds.min.y, 1e-4f);  // flat

    SceneObject& root = Get("color_pool_1");
    MeshRenderer* look = root.GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->mesh, Mesh::Custom(std::string(kSplatMeshId)));
    Transform* decal = &look->transform();
    // The second round uses the released copy and shows that the grow-in starts over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        root.transform().localScale = glm::vec3(1.5f);
        Frames(2);
        // The final size is 1.5 * 1.6 = 2.4; after two frames the splash must still be below 90
        // percent of it, 2.16.
        EXPECT_LT(decal->lossyScale().x, 1.5f * kBallRange * 0.9f);
        Frames(20);
        // The growth must be applied to the decal and leave the root alone, or it would overwrite
        // the scale set by the game.
        EXPECT_EQ(root.transform().localScale, glm::vec3(1.5f));
        EXPECT_NEAR(decal->lossyScale().x, 1.5f * kBallRange, 1e-3f);
        EXPECT_NEAR(decal->lossyScale().z, 1.5f * kBallRange, 1e-3f);
        // Lying at exactly the height of the ground would make the two surfaces flicker.
        EXPECT_GT(decal->position().y, 0.0f);
        pool->ReleaseObject(root);
        // Getting the same address back proves that the next round tests a reused copy and not a
        // new one.
        ASSERT_EQ(&Get("color_pool_1"), &root);
    }
}

TEST_F(PoolTemplatesTest, ReleasedEffectPlaysAgainWhenHandedOut) {
    for (const char* name : {"blood_1", "blood_2", "explosion_1", "explosion_2"}) {
        SCOPED_TRACE(name);
        SceneObject& effect = Get(name);
        for (int round = 0; round < 2; ++round) {
            Frames(3);
            EXPECT_GT(LiveParticles(effect), 0);
            std::vector<ParticleSystem*> systems;
            effect.GetComponentsInChildren(systems);
            ASSERT_FALSE(systems.empty());
            // Live particles alone do not show that anything is drawn; the system must also be
            // among the enabled renderers.
            const auto& drawn = Renderer::enabledRenderers();
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), systems.front()), drawn.end());
            // Two seconds at 60 frames a second, by which time the effect must have run out by
            // itself.
            Frames(120);
            EXPECT_EQ(LiveParticles(effect), 0);
            for (const ParticleSystem* ps : systems) EXPECT_TRUE(ps->isStopped());
            pool->ReleaseObject(effect);
            ASSERT_EQ(&Get(name), &effect);
        }
    }
}

TEST_F(PoolTemplatesTest, ExplosionFlashFadesOutAndReturnsOnTheNextBlast) {
    SceneObject& blast = Get("explosion_1");
    Transform* flash = blast.transform().Find("Flash");
    ASSERT_NE(flash, nullptr);
    MeshRenderer* look = flash->gameObject().GetComponent<MeshRenderer>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // On the second round this fails if the renderer, switched off at the end of the first
        // blast, is not switched on again.
        EXPECT_TRUE(look->enabled());
        const float startSize = flash->localScale.x;
        Frames(6);
        EXPECT_GT(flash->localScale.x, startSize);
        EXPECT_LT(look->material().color.a, 1.0f);
        // With the six frames above this makes 36, or 0.6 s, after which the flash must no longer
        // be drawn.
        Frames(30);
        EXPECT_FALSE(look->enabled());
        pool->ReleaseObject(blast);
        ASSERT_EQ(&Get("explosion_1"), &blast);
    }
}

TEST_F(PoolTemplatesTest, SignRisesByItsOffsetAndReleasesItself) {
    Canvas& canvas = Canvas::Create("Canvas");
    SceneObject& sign = Get("plus1", &canvas.transform());
    Plus1& plus = *sign.GetComponent<Plus1>();
    plus.MoveUp({540.0f, 900.0f});
    Frames(1);
    const float halfway = 900.0f + plus.offset.y * 0.5f;
    // Half of the sign's time is time * 30 frames at 60 a second, less the one already run. For a
    // time of 1 s that is 1 + 29 = 30 frames.
    Frames(static_cast<int>(plus.time * 30.0f) - 1);
    EXPECT_NEAR(sign.transform().position().y, halfway, plus.offset.y * 0.05f);
    EXPECT_FLOAT_EQ(sign.transform().position().x, 540.0f);
    // The second half plus two spare frames. The test never releases the sign, so it must have
    // done so itself.
    Frames(static_cast<int>(plus.time * 30.0f) + 2);
    EXPECT_FALSE(sign.activeSelf());
}

TEST_F(PoolTemplatesTest, UnknownNameIsLoggedAndGivesNothing) {
    LogCapture log;
    EXPECT_EQ(pool->GetObject("ball_blue", world), nullptr);
    EXPECT_TRUE(log.Contains("Cannot find pool object"));
    // A failed request must not leave an empty entry behind.
    EXPECT_TRUE(pool->pool.empty());
}

TEST_F(PoolTemplatesTest, CopiesInUseAreNeverHandedOutTwice) {
    SceneObject& a = Get("ball_red");
    SceneObject& b = Get("ball_red");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.name, "ball_red");
    EXPECT_EQ(b.name, "ball_red");

    // In use under a hidden parent is still in use.
    SceneObject& hidden = Make("Hidden");
    // Hiding the parent makes this copy inactive in the hierarchy though it is still lent out, so
    // the pool must not judge by that state.
    SceneObject& c = Get("color_pool_2", &hidden.transform());
    hidden.SetActive(false);
    EXPECT_NE(&Get("color_pool_2"), &c);
    // Two balls and two splashes: each of the four requests had to make a new copy.
    EXPECT_EQ(pool->pool.size(), 4u);
}

TEST_F(PoolTemplatesTest, ReleasedObjectMovesToItsNewParentKeepingItsWorldPlace) {
    SceneObject& ball = Get("ball_green");
    ball.transform().SetPosition({3.0f, 2.0f, 1.0f});
    pool->ReleaseObject(ball);
    EXPECT_FALSE(ball.activeSelf());

    SceneObject& other = Make("Other");
    other.transform().SetPosition({-4.0f, 0.5f, 7.0f});
    other.transform().localScale = glm::vec3(2.0f);
    // The new parent is moved and scaled by 2, so the local position has to become (3.5, 0.75, -3)
    // for the ball to stay at (3, 2, 1) in the world.
    ASSERT_EQ(&Get("ball_green", &other.transform()), &ball);
    EXPECT_TRUE(ball.activeInHierarchy());
    EXPECT_EQ(ball.transform().parent(), &other.transform());
    const glm::vec3 at = ball.transform().position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 1.0f, 1e-4f);
    // Still one entry, so the second request reused the ball.
    EXPECT_EQ(pool->pool.size(), 1u);
}

TEST_F(PoolTemplatesTest, DelayedReleaseWaitsItsTimeButNotPastANewStage) {
    SceneObject& splash = Get("color_pool_1");
    pool->ReleaseObject(splash, 0.5f);
    // Half a second is 30 frames: at 27 the splash must still be out, and at 33 it must be gone.
    Frames(27);
    EXPECT_TRUE(splash.activeSelf());
    Frames(6);
    EXPECT_FALSE(splash.activeSelf());

    // A release still pending when the stage restarts must not hide the copy's next use.
    ASSERT_EQ(&Get("color_pool_1"), &splash);
    pool->ReleaseObject(splash, 0.5f);
    // Takes back the copies in use at once and must also drop the release still waiting.
    pool->StartLevel();
    EXPECT_FALSE(splash.activeSelf());
    ASSERT_EQ(&Get("color_pool_1"), &splash);
    // Runs well past the 30 frames after which the old release would have hidden the splash.
    Frames(60);
    EXPECT_TRUE(splash.activeSelf());
}

}  // namespace
}  // namespace hb::test
