#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_world.h"

namespace hb::test {
namespace {

// Balls flying back and forth through a row of fighters, hitting and parting, and taken
// back into their pool and shown again: the frames in between allocate nothing.
class Juggler : public Component {
public:
    int frame = 0;
    int hits = 0;
    void Update() override {
        ++frame;
        glm::vec3 p = transform().localPosition;
        p.z = (frame % 20 < 10) ? 2.0f : -2.0f;
        transform().localPosition = p;
    }
    void OnTriggerEnter(Collider&) override {
        if (++hits % 3 == 0) gameObject().SetActive(false);
    }
};

class Pool : public Component {
public:
    void Update() override {
        for (Transform* child : transform().children()) child->gameObject().SetActive(true);
    }
};

class PhysicsAllocationTest : public PhysicsTest {};

TEST_F(PhysicsAllocationTest, SteadyFramesAllocateNothing) {
    SceneObject& pool = Make("pool");
    pool.AddComponent<Pool>();
    for (int i = 0; i < 20; ++i) {
        SceneObject& fighter =
            MakeBox("fighter" + std::to_string(i), {i * 2.0f, 0, 0}, {0.6f, 2, 0.1f});
        SceneObject& ball = MakeBall("ball" + std::to_string(i), {i * 2.0f, 0, -2});
        ball.transform().SetParent(&pool.transform());
        ball.AddComponent<Juggler>();
        // The test's own journal would allocate.
        scene->DestroyImmediate(*fighter.GetComponent<ContactLog>());
        scene->DestroyImmediate(*ball.GetComponent<ContactLog>());
    }
    Frames(80);  // every list reaches its largest size
    PhysicsWorld& world = *scene->FindService<PhysicsWorld>();
    ASSERT_GT(world.ContactCount(), 0);

    auto totalHits = [&] {
        int n = 0;
        for (Transform* ball : pool.transform().children())
            n += ball->gameObject().GetComponent<Juggler>()->hits;
        return n;
    };
    int hitsBefore = totalHits();
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    AllocationCounter counter;
    Frames(120);
    Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit);
    Physics::OverlapSphere({0, 0, 0}, 3, Physics::kAllLayers, found);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_FALSE(found.empty());
    EXPECT_GT(totalHits() - hitsBefore, 100);  // the counted frames did hit, hide and show
}

}  // namespace
}  // namespace hb::test
