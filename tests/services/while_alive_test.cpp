#include "services/ads/while_alive.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/scene_object.h"

namespace hb::test {
namespace {

// Counts into storage that outlives it, so calls can be counted after it is gone.
class Receiver final : public Component {
public:
    explicit Receiver(int& calls) : calls_(calls) {}
    void Hit() { ++calls_; }

private:
    int& calls_;
};

using WhileAliveTest = EngineTest;

TEST_F(WhileAliveTest, CallsTheReceiverOnlyWhileItLives) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Receiver&)> end;
    };
    const Case cases[] = {
        {"its object destroyed at once",
         [](Scene& s, Receiver& r) { s.DestroyImmediate(r.gameObject()); }},
        // Handles read empty from the destroy call on, before the memory goes.
        {"the component destroyed at the end of the frame",
         [](Scene& s, Receiver& r) { s.Destroy(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        Receiver& receiver = Make("Receiver").AddComponent<Receiver>(calls);
        const std::function<void()> callback = WhileAlive(receiver, &Receiver::Hit);
        callback();
        callback();
        EXPECT_EQ(calls, 2);
        c.end(*scene, receiver);
        callback();
        Frames(1);
        callback();
        EXPECT_EQ(calls, 2);
    }
}

}  // namespace
}  // namespace hb::test
