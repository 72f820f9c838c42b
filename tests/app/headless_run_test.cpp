#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

class HeadlessRun : public ::testing::Test {
protected:
    TempDir dir;
    int scripts = 0;
    // Each call writes its own script file, so several runs can be prepared up front.
    std::string Args(const std::string& script) {
        std::string name = "s" + std::to_string(++scripts) + ".txt";
        return "--headless --seed 7 --data-dir " + (dir.path() / "data").string() + " --script " +
               dir.Write(name, script).string();
    }
};

TEST_F(HeadlessRun, FramesWaitAndDumpReportTheClock) {
    GameRun run = RunGame(Args("frames 10\nwait 0.5\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["frame"], 40);
    EXPECT_NEAR(dump["time"].get<double>(), 40.0 / 60.0, 1e-6);
    EXPECT_EQ(dump["scene"], "Gameplay1");
    EXPECT_TRUE(dump["log"].is_array());
}

TEST_F(HeadlessRun, DumpToAFileAndQuitStopsTheScript) {
    std::string file = (dir.path() / "state.json").string();
    GameRun run = RunGame(Args("frames 3\ndump " + file + "\nquit\nframes 100\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");  // nothing after quit ran
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["frame"], 3);
}

TEST_F(HeadlessRun, ErrorsExitWithTheDocumentedStatusAndNameTheFault) {
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::string missing = (dir.path() / "nope.txt").string();
    const std::vector<Case> cases = {
        {Args("frames 2\njump 3\n"), 3, "s1.txt:2: unknown command 'jump'"},
        {Args("frames 1\nclick nothing\n"), 3, "s2.txt:2:"},
        {Args("screenshot a.png\n"), 3, "screenshot needs a window"},
        {Args("scene Nowhere\n"), 3, "no scene named 'Nowhere'"},
        {"--headless --script " + missing, 3, "nope.txt"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--headless --seed abc", 2, "--seed"},
    };
    for (const Case& c : cases) {
        GameRun run = RunGame(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.args;
    }
}

}  // namespace
}  // namespace hb::test
