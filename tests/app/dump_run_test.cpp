// The dump's view of the world, read through the real executable.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"
#include "schema_subset.h"

namespace hb::test {
namespace {

using Json = nlohmann::json;
using DumpRun = ScriptedRunTest;

std::vector<Json> Dumps(const GameRun& run) {
    std::vector<Json> dumps;  // one object a line
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) dumps.push_back(Json::parse(line));
    return dumps;
}

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

const std::filesystem::path kAssets = HB_TEST_ASSETS;

const Json* BallOf(const Json& dump, const std::string& owner, bool flying) {
    for (const Json& ball : dump["balls"]) {
        if (ball["owner"] == owner && ball["flying"] == flying) return &ball;
    }
    return nullptr;
}

TEST_F(DumpRun, AThrownBallFliesWithItsThrowersColourAtTheVelocityItMoves) {
    GameRun run = RunGame(
        Args("until phase 1 2\ndump\ndrag 270 200 300 260 0.2\nuntil phase 2 1\nframes 2\ndump\n"
             "frames 1\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u);
    const Json* held = BallOf(dumps[0], "player", false);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ((*held)["color"], 1);
    EXPECT_EQ((*held)["velocity"], Json::array({0.0, 0.0, 0.0}));

    const Json* a = BallOf(dumps[1], "player", true);
    const Json* b = BallOf(dumps[2], "player", true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*a)["color"], 1);
    EXPECT_GT((*a)["velocity"][2].get<double>(), 1.0);  // towards the crowd and the opponent
    // On a parabola one frame's step is the mean of the velocities at its two ends.
    const double dt = dumps[2]["time"].get<double>() - dumps[1]["time"].get<double>();
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const double step = (*b)["pos"][k].get<double>() - (*a)["pos"][k].get<double>();
        const double mean =
            ((*a)["velocity"][k].get<double>() + (*b)["velocity"][k].get<double>()) / 2;
        EXPECT_NEAR(step, mean * dt, 0.003);
    }
    // Gravity bends it down between the two dumps.
    EXPECT_LT((*b)["velocity"][1].get<double>(), (*a)["velocity"][1].get<double>());

    // The throw's sound, on an effect channel, is reported once: after the dump that read it,
    // only later sounds are listed.
    bool thrown = false;
    for (const Json& sound : dumps[1]["sounds"]) {
        const std::string name = sound.value("name", "");
        if (name == "nembong1" || name == "nembong2") thrown = true;
        EXPECT_GE(sound["channel"].get<int>(), 3);
        EXPECT_LE(sound["channel"].get<int>(), 9);
    }
    EXPECT_TRUE(thrown) << dumps[1]["sounds"].dump();
    for (const Json& sound : dumps[2]["sounds"]) EXPECT_GT(sound["frame"], dumps[1]["frame"]);
}

TEST_F(DumpRun, TheOpponentNamesAGreyTargetAndThrowsWhenItSaidItWould) {
    // No second throw of the player: every throw sound after the first dump is the opponent's.
    GameRun run = RunGame(
        Args("until phase 1 2\ndrag 270 200 300 260 0.2\nuntil phase 2 1\ndump\nwait 2\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    const Json& opponent = dumps[0]["opponent"];
    ASSERT_TRUE(opponent.contains("nextThrow")) << opponent.dump();
    const double due = opponent["nextThrow"].get<double>();
    EXPECT_GT(due, dumps[0]["time"].get<double>());

    const Json* thrown = nullptr;
    for (const Json& sound : dumps[1]["sounds"]) {
        const std::string name = sound.value("name", "");
        if (!thrown && (name == "nembong1" || name == "nembong2")) thrown = &sound;
    }
    ASSERT_NE(thrown, nullptr) << dumps[1]["sounds"].dump();
    EXPECT_NEAR((*thrown)["frame"].get<double>() / 60.0, due, 1.5 / 60.0);

    ASSERT_TRUE(dumps[1]["opponent"].contains("target"));
    const std::string target = dumps[1]["opponent"]["target"];
    const auto& fighters = dumps[1]["battle"]["fighters"];
    EXPECT_TRUE(std::any_of(fighters.begin(), fighters.end(), [&](const Json& f) {
        return f["name"] == target;
    })) << target;
    EXPECT_NE(dumps[1]["opponent"]["aim"], Json::array({0.0, 0.0, 0.0}));
}

TEST_F(DumpRun, TheGaugeLevelIsTheOneATapThenGives) {
    // Two stages, the gauge stopped at different moments of its swing.
    GameRun run = RunGame(
        Args("bot on\nuntil phase 4 60\nbot off\nframes 9\ndump\ntap 270 480\nuntil phase 5 5\n"
             "dump\nbot on\nuntil phase 0 60\nuntil phase 4 60\nbot off\nframes 20\ndump\n"
             "tap 270 480\nuntil phase 5 5\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 4u);
    const Json levels = ReadJson(kAssets / "gameplay.json")["battle"]["friendshipLevels"];
    std::vector<int> seen;
    for (size_t k = 0; k < 4; k += 2) {
        SCOPED_TRACE(k);
        const Json& gauge = dumps[k]["gauge"];
        ASSERT_TRUE(gauge.is_object()) << dumps[k]["phase"];
        const double angle = gauge["angle"].get<double>();
        EXPECT_LE(std::abs(angle), 105.0);
        const int level = gauge["level"];
        seen.push_back(level);
        EXPECT_EQ(dumps[k + 1]["phase"], 5);
        EXPECT_FALSE(dumps[k + 1].contains("gauge"));
        EXPECT_FLOAT_EQ(dumps[k + 1]["battle"]["friendship"].get<float>(),
                        levels[static_cast<size_t>(level)].get<float>());
    }
    EXPECT_NE(seen[0], seen[1]);  // otherwise the two cases test one thing twice
}

TEST_F(DumpRun, TheThemeAndCameraAreTheStagesOwn) {
    GameRun run = RunGame(Args("frames 30\ndump\nkey d\nframes 5\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    const Json themes = ReadJson(kAssets / "themes.json")["themes"];
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Json& theme = dumps[k]["theme"];
        EXPECT_EQ(theme["index"], k);  // stage 1 then stage 2 of the first tournament
        EXPECT_EQ(theme["name"], themes[k]["name"]);
        EXPECT_EQ(theme["ambient"], themes[k]["ambient"]);
        EXPECT_EQ(theme["fog"], themes[k]["fog"]);
        EXPECT_EQ(dumps[k]["camera"]["background"], themes[k]["camera"]);
        EXPECT_GT(dumps[k]["camera"]["fov"].get<double>(), 0.0);
        EXPECT_EQ(dumps[k]["camera"]["pos"].size(), 3u);
    }
}

TEST_F(DumpRun, TheLogListsTheLinesSinceTheLastDumpUpToTheCap) {
    const std::string script = "frames 30\ndump\nframes 1\ndump\n";
    GameRun whole = RunGame(Args(script));
    GameRun capped = RunGame(Args(script) + " --log-lines 3");
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(capped.status, 0) << capped.err;
    const std::vector<Json> all = Dumps(whole);
    const std::vector<Json> few = Dumps(capped);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(few.size(), 2u);
    // The start-up alone logs more than three lines; the cap keeps the newest.
    ASSERT_GT(all[0]["log"].size(), 3u);
    EXPECT_EQ(all[0]["logDropped"], 0);
    ASSERT_EQ(few[0]["log"].size(), 3u);
    EXPECT_EQ(few[0]["logDropped"], all[0]["log"].size() - 3);
    const auto& lines = all[0]["log"];
    EXPECT_EQ(few[0]["log"], Json(std::vector<Json>(lines.end() - 3, lines.end())));
    // Nothing is logged in the one frame between the dumps, so the second has nothing.
    EXPECT_EQ(all[1]["log"], Json::array());
    EXPECT_EQ(few[1]["logDropped"], 0);
}

// One career through the autoplayer, dumped in each kind of moment: throwing, the gauge, the
// fight, a start panel, the chest room, and the next tournament's line-up; and the shop.
// The effect manager's pools are counted in the dump beside the object pool's: the fight
// lends blow sparks from them, and by the next stage every spark is back.
TEST_F(DumpRun, TheFightLendsSparksFromTheEffectPoolsAndTheNextStageHasThemBack) {
    std::string script = "bot on\nuntil phase 5 60\n";
    for (int i = 0; i < 12; ++i) script += "wait 0.5\ndump\n";  // through the fight
    GameRun run = RunGame(Args(script + "until phase 0 60\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Json> dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 13u);
    const int made = ReadJson(kAssets / "gameplay.json")["effects"]["hitSparks"].get<int>();
    int lent = 0;
    for (const Json& dump : dumps) {
        SCOPED_TRACE(dump["phase"].dump());
        ASSERT_TRUE(dump["pool"].contains("FighterHitPS")) << dump["pool"].dump();
        const Json& sparks = dump["pool"]["FighterHitPS"];
        EXPECT_GE(sparks["total"].get<int>(), made);
        EXPECT_LE(sparks["active"].get<int>(), sparks["total"].get<int>());
        if (dump["phase"] == 5) lent = std::max(lent, sparks["active"].get<int>());
        for (const char* pool : {"CupHitPS0", "CupHitPS1", "OpenPS1", "OpenPS2", "OpenPS3"})
            EXPECT_TRUE(dump["pool"].contains(pool)) << pool;
        EXPECT_TRUE(dump["pool"].contains("ball_red"));  // the object pool's are still there
    }
    EXPECT_GT(lent, 0);
    EXPECT_EQ(dumps.back()["phase"], 0);
    EXPECT_EQ(dumps.back()["pool"]["FighterHitPS"]["active"], 0);
}

TEST_F(DumpRun, EveryKindOfMomentDumpsToTheSchemaAndFightersWearWhatTheyShould) {
    GameRun career = RunGame(
        Args("bot on\nuntil phase 2 10\nframes 20\ndump\nuntil phase 4 60\ndump\nuntil phase 5 30\n"
             "wait 2\ndump\nuntil phase 0 60\ndump\nuntil phase 8 200\ndump\nuntil phase 1 100\n"
             "until phase 3 60\ndump\n"));
    GameRun shop = RunGame(Args("scene Shop\nframes 3\ndump\n"));
    ASSERT_EQ(career.status, 0) << career.err;
    ASSERT_EQ(shop.status, 0) << shop.err;
    std::vector<Json> dumps = Dumps(career);
    ASSERT_EQ(dumps.size(), 6u);
    dumps.push_back(Dumps(shop).at(0));

    const Json schema = ReadJson(kAssets.parent_path() / "docs" / "dump.schema.json");
    for (const Json& dump : dumps) {
        SCOPED_TRACE(dump["scene"].get<std::string>() + " phase " +
                     dump.value("phase", Json()).dump());
        EXPECT_THAT(CheckSchema(schema, dump), ::testing::IsEmpty());
    }
    const Json& throwing = dumps[0];
    EXPECT_EQ(throwing["phase"], 2);
    EXPECT_NE(BallOf(throwing, "player", true), nullptr) << throwing["balls"].dump();
    for (const Json& box : throwing["boxes"]) EXPECT_EQ(box["sinking"], false);
    EXPECT_TRUE(dumps[1].contains("gauge"));
    EXPECT_EQ(dumps[2]["phase"], 5);
    EXPECT_EQ(dumps[3]["phase"], 0);
    EXPECT_EQ(dumps[4]["phase"], 8);
    EXPECT_TRUE(dumps[4].contains("chestroom"));
    EXPECT_EQ(dumps[6]["scene"], "Shop");
    EXPECT_TRUE(dumps[6].contains("shop"));

    // The second tournament's line-up: the red side wears what the record says (the weapon
    // bought in the shop), the green side the stage's own weapon and shield.
    const Json& lineUp = dumps[5];
    ASSERT_EQ(lineUp["phase"], 3);
    ASSERT_EQ(lineUp["record"]["level"], 2);
    ASSERT_EQ(lineUp["record"]["stage"], 1);
    const Json& worn = lineUp["record"]["itemIndices"];
    ASSERT_GE(worn[0].get<int>(), 0);
    int red = 0, green = 0;
    for (const Json& f : lineUp["battle"]["fighters"]) {
        SCOPED_TRACE(f["name"].get<std::string>());
        const Json& items = f["items"];
        if (f["color"] == 1) {
            ++red;
            EXPECT_EQ(items["weapon"], worn[0]);
            EXPECT_EQ(items["shield"], worn[1]);
            EXPECT_EQ(items["hat"], worn[2]);
            EXPECT_EQ(f["skin"], worn[3]);
        } else if (f["color"] == 2) {
            ++green;
            EXPECT_EQ(items["weapon"], 7);  // (level + 5 x stage) mod 15
            EXPECT_EQ(items["shield"], 7);  // and mod 16
            EXPECT_EQ(items["hat"], -1);
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    for (const Json& box : lineUp["boxes"]) EXPECT_EQ(box["sinking"], true);

    // The checker itself finds a missing field and a wrong type.
    Json broken = throwing;
    broken["battle"]["fighters"][0].erase("skin");
    broken["balls"][0]["color"] = "red";
    ASSERT_TRUE(broken["battle"]["fighters"][1].contains("anim"));
    broken["battle"]["fighters"][1].erase("animTime");  // the two go together
    EXPECT_THAT(CheckSchema(schema, broken),
                ::testing::UnorderedElementsAre(
                    ::testing::HasSubstr("/battle/fighters/0: lacks skin"),
                    ::testing::HasSubstr("/balls/0/color: is string"),
                    ::testing::HasSubstr("/battle/fighters/1: has anim but lacks animTime")));
}

}  // namespace
}  // namespace hb::test
