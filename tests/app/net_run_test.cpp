#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/http/local_server.h"
#include "local_service_assets.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Headless runs against a service on this machine: a copy of the shipped assets whose
// settings send the country look-up and the remote configuration to a local server.
class NetRun : public ::testing::Test {
protected:
    // The time-outs are the settings' own unless a test wants a silent server given up on
    // sooner.
    void UseServer(const LocalHttpServer& server, std::optional<double> timeout = {}) {
        CopyAssetsUsingService(dir.path() / "assets", server.origin(), timeout);
    }
    // Each run gets a data directory of its own, so every run starts as a first one.
    GameRun Run(const std::string& script) {
        ++runs;
        const std::string n = std::to_string(runs);
        return RunGame("--headless --seed 7 --assets " + (dir.path() / "assets").string() +
                       " --data-dir " + (dir.path() / ("data" + n)).string() + " --script " +
                       dir.Write("s" + n + ".txt", script).string());
    }
    static std::vector<nlohmann::json> Dumps(const std::string& out) {
        std::vector<nlohmann::json> dumps;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            dumps.push_back(nlohmann::json::parse(line));
        }
        return dumps;
    }

    TempDir dir;
    int runs = 0;
};

// A dump every frame while the answers are out shows the frame each one lands on; the same
// seed and script must give the same bytes however quickly the server answered, and a
// failure (here a server that never answers) must read the same each time.
TEST_F(NetRun, TheSameSeedAndScriptGiveTheSameDumpWithTheNetworkOn) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        const char* countryCode;
        const char* fetchLine;
    };
    const Case cases[] = {
        {"answering",
         {200, R"({"status":"success","countryCode":"FR","delay_show_int_after_int":3})", false},
         "FR",
         "GameInitialManager->OnRemoteConfigFetchComplete:True"},
        {"never answering", {200, "", true}, "", "Remote configuration: fetch failed: timed out"},
    };
    std::string script;
    for (int i = 0; i < 12; ++i) script += "frames 1\ndump\n";
    script += "wait net\ndump\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.reply);
        UseServer(server, c.reply.hang ? std::optional(0.5) : std::nullopt);
        const GameRun first = Run(script);
        const GameRun second = Run(script);
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(first.out, second.out);
        const std::vector<nlohmann::json> dumps = Dumps(first.out);
        ASSERT_EQ(dumps.size(), 13u);
        EXPECT_EQ(dumps.back()["record"]["countryCode"], c.countryCode);
        // Each dump's log holds the lines since the one before, so the run's whole log is theirs
        // together.
        std::vector<std::string> log;
        for (const nlohmann::json& d : dumps) {
            for (const auto& line : d["log"]) log.push_back(line.get<std::string>());
        }
        EXPECT_THAT(log, Contains(HasSubstr(c.fetchLine)));
        // Both requests reached the server, in each run. (A server that never answers takes
        // the next connection only when the last one gives up, so it may not have read them.)
        if (!c.reply.hang) {
            EXPECT_EQ(server.requests().size(), 4u);
        }
    }
}

// wait net waits only as long as it is told: an answer still out by then is a script error
// naming the line.
TEST_F(NetRun, WaitNetGivesUpAfterItsTimeout) {
    LocalHttpServer server({200, "", true});
    UseServer(server, 0.5);
    const GameRun run = Run("frames 1\nwait net 0.02\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, HasSubstr("s1.txt:2: outside requests still unanswered after 0.02 s"));
}

// A scene loaded before the first frame (a script that starts with one) keeps the start-up's
// services and the queue their answers come back through, so the answers still arrive.
TEST_F(NetRun, AnswersArriveAfterASceneLoadedBeforeTheFirstFrame) {
    LocalHttpServer server(
        {200, R"({"status":"success","countryCode":"FR","delay_show_int_after_int":3})", false});
    UseServer(server);
    const GameRun run = Run("scene Gameplay1\nwait net\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("no DoOnMainThread")));
    const std::vector<nlohmann::json> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["record"]["countryCode"], "FR");
    EXPECT_THAT(dumps[0]["log"].get<std::vector<std::string>>(),
                Contains(HasSubstr("GameInitialManager->OnRemoteConfigFetchComplete:True")));
}

}  // namespace
}  // namespace hb::test
