// One frame of a busy match: 100 balls in flight at 25 units/s among 300 colliders of box
// stacks and fighters, over a ground. Measures the whole frame; the contact step is almost
// all of it.
#include <cmath>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace {

constexpr float kField = 30.0f;  // the crowd stands on a kField x kField square

// Flies in a straight line across the field and comes back in on the far side, which is a
// teleport and resets the sweep.
struct Flight : hb::Component {
    glm::vec3 velocity{0.0f};
    int hits = 0;
    void Update() override {
        glm::vec3 p = transform().localPosition + velocity * hb::Time::deltaTime();
        bool wrapped = false;
        for (int axis : {0, 2}) {
            if (p[axis] > kField) p[axis] -= kField, wrapped = true;
            if (p[axis] < 0) p[axis] += kField, wrapped = true;
        }
        transform().localPosition = p;
        if (wrapped) GetComponent<hb::Rigidbody>()->ResetSweep();
    }
    void OnTriggerEnter(hb::Collider& /*other*/) override { ++hits; }
};

hb::SceneObject& AddBox(hb::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size) {
    hb::SceneObject& o = scene.CreateObject(name);
    o.tag = name;
    o.transform().localPosition = at;
    o.AddComponent<hb::BoxCollider>().size = size;
    return o;
}

void BuildMatch(hb::Scene& scene, int balls, int statics) {
    AddBox(scene, "Ground", {kField / 2, -0.5f, kField / 2}, {kField, 1, kField});
    // Box stacks on a grid, with a fighter standing on every third one.
    const int side = static_cast<int>(std::ceil(std::sqrt(statics * 2 / 3.0)));
    const float step = kField / side;
    for (int i = 0; i < statics; ++i) {
        int cell = i * 2 / 3 < side * side ? i * 2 / 3 : i % (side * side);
        glm::vec3 at((cell % side + 0.5f) * step, 0.5f, (cell / side + 0.5f) * step);
        if (i % 3 == 2) {
            AddBox(scene, "Fighter", at + glm::vec3(0, 1.5f, 0), {0.6f, 2, 0.4f});
        } else {
            AddBox(scene, "Box", at, {1, 1, 1});
        }
    }
    for (int i = 0; i < balls; ++i) {
        hb::SceneObject& ball = scene.CreateObject("Ball");
        float angle = 2.39996f * static_cast<float>(i);  // spread over every heading
        ball.transform().localPosition = {std::fmod(i * 7.3f, kField), 1.0f + (i % 4) * 0.5f,
                                          std::fmod(i * 3.1f, kField)};
        auto& sphere = ball.AddComponent<hb::SphereCollider>();
        sphere.radius = 0.25f;
        sphere.isTrigger = true;
        ball.AddComponent<hb::Rigidbody>().isKinematic = true;
        ball.AddComponent<Flight>().velocity =
            25.0f * glm::vec3(std::cos(angle), 0, std::sin(angle));
    }
}

void BM_PhysicsFrame(benchmark::State& state) {
    hb::Time::Reset();
    auto scene = std::make_unique<hb::Scene>();
    const int balls = static_cast<int>(state.range(0));
    const int statics = static_cast<int>(state.range(1));
    BuildMatch(*scene, balls, statics);
    for (int i = 0; i < 3; ++i) scene->Tick(1.0 / 60.0);
    for (auto _ : state) scene->Tick(1.0 / 60.0);
    state.counters["contacts"] = scene->FindService<hb::PhysicsWorld>()->ContactCount();
}

BENCHMARK(BM_PhysicsFrame)->Args({100, 300})->Args({200, 600})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
