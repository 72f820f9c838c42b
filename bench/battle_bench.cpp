// One movement pass of a wandering crowd, through the floor grid and comparing every pair,
// in an arena of the game's size and in one grown with the crowd to keep the game's density
// (60 fighters on the 10 x 12 floor, more than any map holds), with the fighters straight
// under the scene or nested under World > Map > Fighters as the game holds them.
#include <cmath>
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

constexpr int kDensityCrowd = 60;  // fighters on the game's floor at the density kept

enum Arena { kFixedArena = 0, kConstantDensity = 1 };
enum Pass { kGrid = 0, kAllPairs = 1 };
enum Nesting { kFlat = 0, kNested = 1 };

void BM_MovementPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool grown = state.range(1) == kConstantDensity;
    hb::Time::Reset();
    hb::Random::InitState(7);
    auto scene = std::make_unique<hb::Scene>();
    // The managers are only registered, never started: the pass reads the phase, the
    // box colliders and the tuning, and nothing else of them.
    auto& gm = scene->CreateObject("GameManager").AddComponent<hb::GameManager>();
    gm.phase = hb::GameManager::kThrowing;
    auto& fm = scene->CreateObject("FightManager").AddComponent<hb::FightManager>();
    const float scale =
        grown ? std::sqrt(static_cast<float>(count) / static_cast<float>(kDensityCrowd)) : 1.0f;
    fm.tuning.lengthX = 10 * scale;
    fm.tuning.lengthZ = 12 * scale;
    fm.tuning.lineInterval = 1;
    fm.tuning.fDir = 1;
    fm.tuning.fSep = 0.35f;
    fm.tuning.fBox = 1.5f;
    fm.tuning.dSep = 0.9f;
    fm.tuning.dBox = 1.3f;
    fm.tuning.aMax = 0.6f;
    fm.tuning.fSteer = 540;
    fm.tuning.speed = 1.4f;
    fm.tuning.speedRunning = 4;
    fm.tuning.attackRange = 0.9f;
    fm.allPairsSteering = state.range(2) == kAllPairs;
    fm.Startup();
    for (int i = 0; i < 12; ++i) {
        hb::SceneObject& box = scene->CreateObject(std::string("box").append(std::to_string(i)));
        box.transform().SetPosition({-4.0f + 2.0f * static_cast<float>(i % 5), 0.5f,
                                     -3.0f + 3.0f * static_cast<float>(i / 5)});
        gm.boxColliders.emplace_back(&box.AddComponent<hb::BoxCollider>());
    }
    hb::Transform* parent = nullptr;
    if (state.range(3) == kNested) {
        for (const char* name : {"World", "Map", "Fighters"})
            parent = &scene->CreateObject(name, parent).transform();
    }
    auto controller = std::make_shared<hb::AnimatorController>("bench");
    controller->AddState("Walk", 1.0f);
    for (int i = 0; i < count; ++i) {
        hb::SceneObject& o =
            scene->CreateObject(std::string("f").append(std::to_string(i)), parent);
        o.transform().SetPosition({hb::Random::Range(fm.bounds.x0, fm.bounds.x1), 0,
                                   hb::Random::Range(fm.bounds.z0, fm.bounds.z1)});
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

void Crowds(benchmark::internal::Benchmark* b) {
    for (int count : {60, 600, 5000, 20000}) {
        for (int arena : {kFixedArena, kConstantDensity}) {
            for (int pass : {kGrid, kAllPairs}) b->Args({count, arena, pass, kFlat});
        }
    }
    for (int count : {600, 5000}) {
        for (int pass : {kGrid, kAllPairs}) b->Args({count, kConstantDensity, pass, kNested});
    }
}

BENCHMARK(BM_MovementPass)
    ->ArgNames({"fighters", "dense", "allPairs", "nested"})
    ->Apply(Crowds)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
