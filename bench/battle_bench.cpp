// One movement pass of a wandering crowd: the separation term compares every fighter with
// every other, so the pass grows with the square of the crowd.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "engine/physics/box_collider.h"
#include "engine/random.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "match/game_manager.h"

namespace {

void BM_MovementPass(benchmark::State& state) {
    hb::Time::Reset();
    hb::Random::InitState(7);
    auto scene = std::make_unique<hb::Scene>();
    // The managers are only registered, never started: the pass reads the phase, the
    // box colliders and the tuning, and nothing else of them.
    auto& gm = scene->CreateObject("GameManager").AddComponent<hb::GameManager>();
    gm.phase = hb::GameManager::kThrowing;
    auto& fm = scene->CreateObject("FightManager").AddComponent<hb::FightManager>();
    fm.lengthX = 10;
    fm.lengthZ = 12;
    fm.lineInterval = 1;
    fm.fDir = 1;
    fm.fSep = 0.35f;
    fm.fBox = 1.5f;
    fm.dSep = 0.9f;
    fm.dBox = 1.3f;
    fm.aMax = 0.6f;
    fm.fSteer = 540;
    fm.speed = 1.4f;
    fm.speedRunning = 4;
    fm.attackRange = 0.9f;
    fm.Startup();
    for (int i = 0; i < 12; ++i) {
        hb::SceneObject& box = scene->CreateObject("box" + std::to_string(i));
        box.transform().SetPosition({-4.0f + 2.0f * static_cast<float>(i % 5), 0.5f,
                                     -3.0f + 3.0f * static_cast<float>(i / 5)});
        gm.boxColliders.emplace_back(&box.AddComponent<hb::BoxCollider>());
    }
    auto controller = std::make_shared<hb::AnimatorController>("bench");
    controller->AddState("Walk", 1.0f);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        hb::SceneObject& o = scene->CreateObject("f" + std::to_string(i));
        o.transform().SetPosition(
            {hb::Random::Range(-5.0f, 5.0f), 0, hb::Random::Range(-6.0f, 6.0f)});
        auto& f = o.AddComponent<hb::Fighter>();
        f.anim = &o.AddComponent<hb::Animator>(controller);
        fm.fighters.emplace_back(&f);
    }
    fm.totalCount = count;
    for (const hb::Handle<hb::Fighter>& f : fm.fighters) f->SetState(hb::Fighter::kWandering);
    for (auto _ : state) {
        hb::Time::Advance(1.0 / 60.0);
        fm.HandleMovement();
    }
    state.counters["fighters"] = count;
}

BENCHMARK(BM_MovementPass)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
