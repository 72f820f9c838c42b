#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

class IdentityRun : public ScriptedRunTest {
protected:
    static std::string UiText(const nlohmann::json& dump, const std::string& name) {
        for (const auto& e : dump["ui"]) {
            if (e["name"] == name && e.contains("text")) return e["text"];
        }
        return "<absent>";
    }
};

// The stages' rivals, and a typed name that is cleaned, stored and kept by the next run.
// The first stage starts at once, so the name is typed on the second stage's start panel.
TEST_F(IdentityRun, OpponentAndTypedNameReachTheDumpAndTheRecord) {
    GameRun first =
        RunGame(Args("net off\nframes 2\nkey d\nframes 2\ndump\n"
                     "type playernameInputField   Robin Hood the Third  \ndump\n"));
    ASSERT_EQ(first.status, 0) << first.err;
    const size_t split = first.out.find('\n');
    nlohmann::json before = nlohmann::json::parse(first.out.substr(0, split));
    nlohmann::json after = nlohmann::json::parse(first.out.substr(split + 1));
    EXPECT_EQ(before["opponent"]["name"], "Gandalf");
    EXPECT_GE(before["opponent"]["flag"].get<int>(), 0);
    EXPECT_EQ(UiText(before, "opponentName2"), "Gandalf");
    EXPECT_EQ(UiText(before, "playerName"), "Player");
    EXPECT_EQ(UiText(before, "playernamePlaceholder"), "Enter name...");
    EXPECT_EQ(after["record"]["playerName"], "Robin Hood t");
    EXPECT_EQ(UiText(after, "playerName"), "Robin Hood t");

    GameRun second = RunGame(Args("net off\nframes 2\ndump\n"));  // back at stage 2
    ASSERT_EQ(second.status, 0) << second.err;
    nlohmann::json again = nlohmann::json::parse(second.out);
    EXPECT_EQ(UiText(again, "playerName"), "Robin Hood t");
    EXPECT_EQ(again["opponent"], before["opponent"]);
}

TEST_F(IdentityRun, NetTakesOnlyOnOrOff) {
    GameRun run = RunGame(Args("net maybe\n"));
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, HasSubstr("net"));
}

}  // namespace
}  // namespace hb::test
