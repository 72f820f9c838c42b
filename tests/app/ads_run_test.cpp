/*
 * Runs the game headless with a script and checks the ad state in its JSON dumps: no banner after
 * ten frames, then a banner but no ad video once the ads command has been given and a wait has
 * passed.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream in(out);
    // Every output line must be a JSON document; parse throws on anything else, which fails the
    // test.
    for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

bool HasUi(const nlohmann::json& dump, const std::string& name) {
    for (const auto& e : dump["ui"]) {
        if (e["name"] == name) return true;
    }
    return false;
}

TEST(AdsRun, TheAdsCommandIsTakenAndTheDumpReportsTheBanner) {
    TempDir dir;
    const std::string script =
        dir.Write("s.txt", "frames 10\ndump\nads close\nwait 4\ndump\n").string();
    GameRun run = RunGame("--headless --seed 3 --data-dir " + (dir.path() / "data").string() +
                          " --script " + script);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> dumps = Dumps(run.out);
    // Asserted rather than expected, because the checks below index both dumps.
    ASSERT_EQ(dumps.size(), 2u);
    const nlohmann::json before = {{"rewarded", 0}, {"interstitials", 0}, {"banner", false}};
    const nlohmann::json after = {{"rewarded", 0}, {"interstitials", 0}, {"banner", true}};
    EXPECT_EQ(dumps[0]["ads"], before);
    EXPECT_FALSE(HasUi(dumps[0], "adBanner"));
    EXPECT_EQ(dumps[1]["ads"], after);
    EXPECT_TRUE(HasUi(dumps[1], "adBanner"));
    EXPECT_FALSE(HasUi(dumps[1], "adVideo"));
}

}  // namespace
}  // namespace hb::test
