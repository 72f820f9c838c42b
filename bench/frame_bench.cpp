// One steady-state frame of a scene with 10,000 components and 10,000 waiting routines.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/component.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace {

// Gives each component a small update to run and a routine that never finishes, so the number of
// routines stays constant while frames are timed.
struct Busy : hb::Component {
    float accumulator = 0;
    void Update() override { accumulator += hb::Time::deltaTime(); }
    hb::Routine Waiting(double seconds) {
        for (;;) co_await hb::Seconds(seconds);
    }
};

void BM_SteadyFrame(benchmark::State& state) {
    hb::Time::Reset();
    auto scene = std::make_unique<hb::Scene>();
    const int components = static_cast<int>(state.range(0));
    for (int i = 0; i < components / 10; ++i) {
        hb::SceneObject& o = scene->CreateObject("o" + std::to_string(i));
        for (int k = 0; k < 10; ++k) {
            Busy& b = o.AddComponent<Busy>();
            // Waits run from 0 to 4.5 seconds by k. At 60 frames a second, k = 1 waits about 30
            // frames, so only part of the routines wake in a given frame.
            b.StartRoutine(b.Waiting(k == 0 ? 0.0 : 0.5 * k));
        }
    }
    // Three untimed frames keep start-up work out of the measurement.
    for (int i = 0; i < 3; ++i) scene->Tick(1.0 / 60.0);
    for (auto _ : state) scene->Tick(1.0 / 60.0);
    state.counters["components"] = components;
    state.counters["routines"] = scene->routines().Count();
}

BENCHMARK(BM_SteadyFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
