// The game's update per frame on a crowded stage: a copy of the first map holding 60 fighters
// (the shipped maps hold at most a dozen), made in a temporary copy of the assets at run time,
// played headless by the autoplayer from the start panel through the throws to the fight.
// Prints the median and 99th percentile of the frames spent on that stage.
//
//   bench_stage_bench [ASSETS_DIR] [SECONDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/options.h"
#include "battle/fight_manager.h"
#include "match/game_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFighters = 60;

// Every file of the assets linked, but the first map: it gets the extra fighters on a grid
// across the floor, clear of the ones it has.
bool MakeCrowdedAssets(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to / "maps");
    for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        if (e.path().filename() != "maps") fs::create_symlink(e.path(), to / e.path().filename());
    }
    for (const fs::directory_entry& e : fs::directory_iterator(from / "maps")) {
        if (e.path().filename() != "first_1.json")
            fs::create_symlink(e.path(), to / "maps" / e.path().filename());
    }
    std::ifstream in(from / "maps" / "first_1.json");
    nlohmann::ordered_json map = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!map.is_object() || !map["fighters"].is_array()) return false;
    nlohmann::ordered_json& fighters = map["fighters"];
    for (float z = -2; z <= 5.5f && fighters.size() < kFighters; z += 0.9f) {
        for (float x = -4; x <= 4 && fighters.size() < kFighters; x += 0.9f) {
            bool clear = true;
            for (const auto& f : fighters) {
                const float dx = f["x"].get<float>() - x, dz = f["z"].get<float>() - z;
                clear = clear && dx * dx + dz * dz > 0.5f * 0.5f;
            }
            if (clear) fighters.push_back({{"x", x}, {"z", z}});
        }
    }
    if (fighters.size() != kFighters) return false;
    std::ofstream(to / "maps" / "first_1.json") << map.dump(2);
    return true;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path source = argc > 1 ? fs::path(argv[1]) : fs::path(HB_SOURCE_ASSETS);
    const double seconds = argc > 2 ? std::stod(argv[2]) : 40.0;
    const fs::path work = fs::temp_directory_path() / "hb-stage-bench";
    if (!MakeCrowdedAssets(source, work / "assets")) {
        std::fprintf(stderr, "cannot make the 60-fighter map from %s\n", source.c_str());
        return 1;
    }
    fs::remove_all(work / "data");
    std::ofstream(work / "play.txt") << "bot on\nwait " << seconds << "\n";

    hb::Options options;
    options.headless = true;
    options.seed = 4;
    options.assetsDir = work / "assets";
    options.dataDir = work / "data";
    options.scriptPath = (work / "play.txt").string();
    hb::GameSession session(options);
    if (!session.LoadScript()) {
        std::fprintf(stderr, "%s\n", session.error().c_str());
        return 1;
    }
    // The stage's own frames: from the first throw to the end of its fight.
    std::vector<double> stage;
    int crowd = 0;
    for (;;) {
        const auto begin = std::chrono::steady_clock::now();
        const hb::GameSession::Outcome outcome = session.RunFrame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        if (outcome != hb::GameSession::Outcome::Ran) break;
        const hb::GameManager* gm = hb::GameManager::Instance();
        const hb::FightManager* fm = hb::FightManager::Instance();
        if (gm && fm && fm->totalCount >= kFighters && gm->phase >= hb::GameManager::kThrowing &&
            gm->phase <= hb::GameManager::kFight) {
            stage.push_back(ms);
            crowd = fm->totalCount;
        }
    }
    std::printf("stage of %d fighters: %zu frames, update median %.3f ms, p99 %.3f ms\n", crowd,
                stage.size(), Percentile(stage, 0.5), Percentile(stage, 0.99));
    return stage.empty() ? 1 : 0;
}
