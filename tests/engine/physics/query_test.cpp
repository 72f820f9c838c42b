#include <cmath>
#include <vector>

#include <gmock/gmock.h>

#include "engine/physics/physics.h"
#include "engine/physics/physics_fixture.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;

class QueryTest : public PhysicsTest {};

// A tap on a chest: the ray from the camera passes a fighter and two chests; only layer 8
// counts, and the chest collider is a trigger.
TEST_F(QueryTest, RaycastTakesTheNearestHitInTheLayerMask) {
    SceneObject& fighter = MakeBox("fighter", {0, 0, 2}, {1, 1, 1});
    SceneObject& chest = MakeBox("chest", {0, 0, 5}, {1, 1, 1}, /*trigger=*/true);
    SceneObject& far = MakeBox("farChest", {0, 0, 8}, {1, 1, 1});
    chest.layer = far.layer = 8;
    Ray ray{{0.1f, 0.2f, -10}, {0, 0, 2}};  // not unit: distances still in world units

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, Physics::kInfinity, hit, 256));
    EXPECT_EQ(&hit.collider->gameObject(), &chest);
    EXPECT_FLOAT_EQ(hit.distance, 14.5f);
    EXPECT_EQ(hit.point, glm::vec3(0.1f, 0.2f, 4.5f));
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));

    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &fighter);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 1u << 3));
    EXPECT_FALSE(Physics::Raycast(ray, 14.0f, hit, 256));  // too short

    chest.SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit, 256));
    EXPECT_EQ(&hit.collider->gameObject(), &far);
    far.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit, 256));
}

TEST_F(QueryTest, OverlapSphereFillsTheCallersVector) {
    MakeBox("near", {1, 0, 0}, {1, 1, 1});
    MakeBox("far", {5, 0, 0}, {1, 1, 1});
    MakeBox("other layer", {0, 1, 0}, {1, 1, 1}).layer = 4;
    MakeBall("ball", {-1, 0, 0});
    std::vector<Collider*> found{nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.9f, ~(1u << 4), found), 2);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject().name);
    EXPECT_THAT(names, ElementsAre("near", "ball"));
}

// The volume a fighter's feet are tested against, for boxes turned and scaled by their
// parents, and spheres scaled unevenly.
TEST_F(QueryTest, ColliderBoundsFollowTheFullTransform) {
    SceneObject& stack = Make("stack");
    stack.transform().localScale = {2, 2, 2};
    stack.transform().SetLocalEulerAngles({0, 45, 0});
    SceneObject& box = MakeBox("box", {0, 0, 0}, {1, 1, 1});
    box.transform().SetParent(&stack.transform(), false);
    box.transform().localPosition = {0, 1, 0};
    box.GetComponent<BoxCollider>()->center = {0, 0.5f, 0};
    Bounds b = box.GetComponent<BoxCollider>()->bounds();
    float half = std::sqrt(2.0f);  // a 2-unit square turned 45 degrees
    EXPECT_NEAR(b.center().y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.extents().x, half, 1e-5f);
    EXPECT_NEAR(b.extents().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents().z, half, 1e-5f);
    EXPECT_TRUE(b.Contains({0, 3.9f, 0}));   // a fighter standing in it
    EXPECT_FALSE(b.Contains({0, 4.1f, 0}));  // and above it
    // The corner of the bound is outside the turned box itself.
    glm::vec3 corner(half * 0.95f, 3, half * 0.95f);
    EXPECT_NE(box.GetComponent<BoxCollider>()->ClosestPoint(corner), corner);

    SceneObject& ball = MakeBall("ball", {0, 0, 0}, 0.5f);
    ball.transform().localScale = {1, 3, 0.5f};
    EXPECT_EQ(ball.GetComponent<SphereCollider>()->bounds().extents(), glm::vec3(1.5f));
}

}  // namespace
}  // namespace hb::test
