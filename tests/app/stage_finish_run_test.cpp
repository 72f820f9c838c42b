#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "run_game.h"

namespace hb::test {
namespace {

// Seconds of game time a player would sit through in the throwing phase of one stage.
constexpr double kThrowingBound = 60;
// The tournament from which the normal maps are played: late enough for the hardest
// opponent and, on the boss stage, the most waves.
constexpr int kHighLevel = 9;

struct MapStage {
    std::string map;
    int level = 0, stage = 0;
};

void PrintTo(const MapStage& m, std::ostream* out) {
    *out << m.map << " at level " << m.level << " stage " << m.stage;
}

// Every map of the shipped index with a level and stage that plays it, by the builder's
// rule: level 1 has its own maps for stages 1 to 3, every fourth stage is the boss, and later
// stages walk the normal list at (stage + 3 level - 5) mod N.
std::vector<MapStage> ShippedMaps() {
    std::ifstream in(std::filesystem::path(HB_TEST_ASSETS) / "maps" / "index.json");
    const nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
    std::vector<MapStage> maps;
    if (!index.is_object()) return maps;
    int stage = 0;
    for (const auto& name : index["firstLevel"])
        maps.push_back({name.get<std::string>(), 1, ++stage});
    maps.push_back({index["boss"].get<std::string>(), kHighLevel, 4});
    const int n = static_cast<int>(index["normal"].size());
    for (int i = 0; i < n; ++i) {
        MapStage m{index["normal"][static_cast<size_t>(i)].get<std::string>(), 0, 0};
        for (int level = kHighLevel; m.level == 0 && level < kHighLevel + n; ++level) {
            for (int s = 1; s <= 3 && m.level == 0; ++s) {
                if ((s + 3 * level - 5) % n == i) m = {m.map, level, s};
            }
        }
        maps.push_back(m);
    }
    return maps;
}

class StageFinishRun : public ::testing::TestWithParam<MapStage> {};

// The autoplayer plays one stage of each map and must get every fighter coloured in a
// time a player would accept, whatever stands behind the map's stacks.
TEST_P(StageFinishRun, TheAutoplayerColoursEveryFighterWithinTheBound) {
    const MapStage& m = GetParam();
    ASSERT_GT(m.level, 0) << m.map << " is played at no stage";
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    const std::string common = "--headless --seed 16 --data-dir " + data.string() + " --script ";
    GameRun fresh = RunGame(common + dir.Write("r.txt", "dump\n").string());
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(fresh.out)["record"];
    record["level"] = m.level;
    record["stage"] = m.stage;
    {
        std::filesystem::create_directories(data);
        auto store = SqlitePreferenceStore::Open(data / "prefs.sqlite");
        ASSERT_TRUE(store.store);
        store.store->SetString("UserData", record.dump());
    }
    std::ostringstream script;
    script << "bot on\nuntil phase 2 30\ndump\nuntil phase 3 " << kThrowingBound << "\ndump\n";
    GameRun run = RunGame(common + dir.Write("s.txt", script.str()).string());
    ASSERT_EQ(run.status, 0) << m.map << " at level " << m.level << " stage " << m.stage
                             << " did not finish its throwing phase:\n"
                             << run.err;
    std::istringstream lines(run.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const nlohmann::json start = nlohmann::json::parse(first), end = nlohmann::json::parse(second);
    EXPECT_EQ(start["record"]["level"], m.level);
    EXPECT_EQ(start["record"]["stage"], m.stage);
    EXPECT_EQ(end["phase"], 3);
    EXPECT_EQ(end["battle"]["red"].get<int>() + end["battle"]["green"].get<int>(),
              end["battle"]["total"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, StageFinishRun, ::testing::ValuesIn(ShippedMaps()),
                         [](const ::testing::TestParamInfo<MapStage>& info) {
                             return info.param.map;
                         });

}  // namespace
}  // namespace hb::test
