#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "engine_fixture.h"

namespace hb::test {
namespace {

struct Busy : Component {
    float accumulator = 0;
    void Update() override { accumulator += Time::deltaTime(); }
    void LateUpdate() override { accumulator *= 0.5f; }

    Routine Waiting(double seconds) {
        for (;;) co_await Seconds(seconds);
    }
    Routine Ticking() {
        for (;;) co_await NextFrame();
    }
};

class FrameAllocationTest : public EngineTest {};

TEST_F(FrameAllocationTest, SteadyFramesOfALargeSceneAllocateNothing) {
    constexpr int kObjects = 1000;
    constexpr int kPerObject = 10;  // 10,000 components and 10,000 waiting routines
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& o = Make("o" + std::to_string(i));
        for (int k = 0; k < kPerObject; ++k) {
            Busy& b = o.AddComponent<Busy>();
            // A mix of waits that resume every frame, now and then, and never in this test.
            if (k == 0) {
                b.StartRoutine(b.Ticking());
            } else {
                b.StartRoutine(b.Waiting(k == 1 ? 0.25 : 1000.0));
            }
        }
    }
    Frames(3);  // starts run and lists settle
    ASSERT_EQ(scene->routines().Count(), kObjects * kPerObject);

    AllocationCounter counter;
    Frames(60);
    EXPECT_EQ(counter.Count(), 0);
}

// The counter itself must see allocations, or the test above proves nothing.
TEST_F(FrameAllocationTest, CounterSeesAFrameThatAllocates) {
    struct Spawner : Component {
        void Update() override { gameObject().scene().CreateObject("spawned"); }
    };
    Make("s").AddComponent<Spawner>();
    Frames(1);
    AllocationCounter counter;
    Frames(1);
    EXPECT_GT(counter.Count(), 0);
}

}  // namespace
}  // namespace hb::test
