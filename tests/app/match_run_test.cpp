#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

// A first stage driven through the executable: the phases, the throw and the pool in the dump.
TEST(MatchRun, ADragThrowsAndTheDumpFollowsThePhasesAndThePool) {
    TempDir dir;
    const std::string script =
        "until phase 1 2\n"
        "dump\n"
        "drag 270 200 300 260 0.2\n"
        "until phase 2 1\n"
        "frames 45\n"  // past the cool-down
        "dump\n";
    GameRun run = RunGame("--headless --seed 3 --data-dir " + (dir.path() / "d").string() +
                          " --script " + dir.Write("s.txt", script).string());
    ASSERT_EQ(run.status, 0) << run.err;
    // Two dumps, one JSON object per line.
    const size_t split = run.out.find('\n');
    ASSERT_NE(split, std::string::npos);
    nlohmann::json before = nlohmann::json::parse(run.out.substr(0, split));
    nlohmann::json after = nlohmann::json::parse(run.out.substr(split + 1));
    EXPECT_EQ(before["phase"], 1);  // the very first stage opens on the aim prompt
    EXPECT_EQ(after["phase"], 2);
    ASSERT_TRUE(after["pool"].contains("ball_red"));
    EXPECT_GE(after["pool"]["ball_red"]["total"].get<int>(), 2);  // thrown, and the next one
    EXPECT_GE(after["battle"]["fighters"].size(), 1u);
}

TEST(MatchRun, APhaseNotReachedInTimeIsAScriptErrorNamingTheLine) {
    TempDir dir;
    GameRun run = RunGame("--headless --data-dir " + (dir.path() / "d").string() + " --script " +
                          dir.Write("s.txt", "frames 2\nuntil phase 5 1\n").string());
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, ::testing::HasSubstr(":2:"));
}

TEST(MatchRun, TheAutoplayerWinsTheFirstStages) {
    TempDir dir;
    // Stage 2 has fighters on boxes; the bot must reach them through its drags alone.
    const std::string script =
        "key d\n"
        "frames 2\n"
        "bot on\n"
        "until phase 6 60\n"
        "wait 3\n"
        "dump\n";
    GameRun run = RunGame("--headless --seed 11 --data-dir " + (dir.path() / "d").string() +
                          " --script " + dir.Write("s.txt", script).string());
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["record"]["stage"], 3);  // stage 2 won
    EXPECT_EQ(dump["battle"]["green"], 0);
}

// The whole first tournament through the autoplayer: three stages, the boss, the chest
// room, the shop the first tournament opens (a purchase, and the bought weapon put on), and
// back to the next level.
TEST(MatchRun, TheAutoplayerPlaysTheFirstTournamentThroughTheChestRoom) {
    TempDir dir;
    GameRun run =
        RunGame("--headless --seed 4 --data-dir " + (dir.path() / "d").string() + " --script " +
                dir.Write("s.txt", "bot on\nwait 100\nuntil phase 1 60\ndump\n").string());
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    // Back from the shop, aiming at the first stage of the second tournament.
    EXPECT_EQ(dump["scene"], "Gameplay1");
    EXPECT_EQ(dump["record"]["level"], 2);
    EXPECT_EQ(dump["record"]["stage"], 1);
    EXPECT_EQ(dump["phase"], 1);
    bool shopped = false;
    for (const auto& line : dump["log"]) shopped |= line.get<std::string>() == "info: Shop: open";
    EXPECT_TRUE(shopped);
    // Four wins and the chests paid for the first weapon (300), which it now wears.
    EXPECT_GE(dump["record"]["money"].get<int>(), 100);
    EXPECT_EQ(dump["record"]["boughtItemCounts"][0], 1);
    const int weapon = dump["record"]["itemIndices"][0].get<int>();
    ASSERT_GE(weapon, 0);
    EXPECT_EQ(dump["record"]["itemsProgress"][weapon], 1);
}

}  // namespace
}  // namespace hb::test
