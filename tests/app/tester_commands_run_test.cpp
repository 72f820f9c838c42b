// The testers' script commands, through the real executable.
#include <filesystem>
#include <fstream>
#include <variant>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;
using TesterCommandsRun = ScriptedRunTest;

// A record edited by one run is saved as the game saves it: the next run loads it. Preferences
// are stored with the type their text reads as, and the reseeded game plays on.
TEST_F(TesterCommandsRun, SetRecordSetPrefSeedAndAPassingAssert) {
    const GameRun first =
        RunGame(Args("frames 2\n"
                     "set record.money 4321\n"
                     "set record.itemIndices.3 1\n"
                     "set record.playerName \"Pebble Jig\"\n"
                     "set pref qa.count 42\n"
                     "set pref qa.volume 0.25\n"
                     "set pref qa.greeting hello there\n"
                     "seed 99\n"
                     "frames 2\n"
                     "assert record.money == 4321\n"
                     "assert record.itemIndices.3 == 1\n"
                     "assert record.playerName == \"Pebble Jig\"\n"
                     "assert frame >= 4\n"
                     "assert scene == \"Gameplay1\"\n"));
    ASSERT_EQ(first.status, 0) << first.err;

    const GameRun second =
        RunGame(Args("frames 2\nassert record.money == 4321\n"
                     "assert record.money > 100\nassert record.money < 5000\n"));
    EXPECT_EQ(second.status, 0) << second.err;

    std::unique_ptr<PreferenceStore> prefs = OpenPreferenceStore(dir.path() / "data");
    ASSERT_TRUE(prefs);
    auto count = prefs->Find("qa.count");
    auto volume = prefs->Find("qa.volume");
    auto greeting = prefs->Find("qa.greeting");
    ASSERT_TRUE(count && volume && greeting);
    EXPECT_EQ(std::get<int>(*count), 42);
    EXPECT_FLOAT_EQ(std::get<float>(*volume), 0.25f);
    EXPECT_EQ(std::get<std::string>(*greeting), "hello there");
}

// A failed assert stops the script with status 3 and leaves the whole state in a file it names.
TEST_F(TesterCommandsRun, AFailingAssertNamesTheLineTheValueAndTheDumpFile) {
    const std::string script = Args("frames 3\nassert frame == 3\nassert battle.red > 999\n");
    const GameRun run = RunGame(script);
    EXPECT_EQ(run.status, 3);
    EXPECT_THAT(run.err, HasSubstr("s1.txt:3: assert failed: battle.red > 999 (actual: "));
    const std::filesystem::path file = dir.path() / "s1.txt.line3.dump.json";
    EXPECT_THAT(run.err, HasSubstr("the state is in " + file.string()));
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    const nlohmann::json dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(dump.contains("record"));
    EXPECT_THAT(run.err, HasSubstr("(actual: " + dump["battle"]["red"].dump() + ")"));
}

TEST_F(TesterCommandsRun, BadRecordEditsAndAbsentPathsAreScriptErrors) {
    ASSERT_EQ(RunGame(Args("frames 1\nset record.money 777\n")).status, 0);
    struct Case {
        std::string line;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"set record.nope 1", "s2.txt:2: the record has no field 'nope'"},
        {"set record.money lots", "s3.txt:2: 'record.money' needs a whole number, not 'lots'"},
        {"set record.money -5", "s4.txt:2: 'record.money' = '-5' is not a valid record: "},
        {"set record.itemIndices [1]", "s5.txt:2: 'record.itemIndices' cannot hold '[1]'"},
        {"assert battle.nothing == 1",
         "s6.txt:2: assert failed: battle.nothing == 1 (actual: "
         "absent)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GameRun run = RunGame(Args("frames 1\n" + c.line + "\n"));
        EXPECT_EQ(run.status, 3);
        EXPECT_THAT(run.err, HasSubstr(c.error));
    }
    // None of the bad edits reached the saved record.
    const GameRun after = RunGame(Args("frames 1\nassert record.money == 777\n"));
    EXPECT_EQ(after.status, 0) << after.err;
}

// Keys the game does not read are pressed for a frame each and change nothing: the run dumps
// as one that only ran those frames.
TEST_F(TesterCommandsRun, KeysTheGameDoesNotReadRunTheirFrameAndNothingElse) {
    const GameRun keys =
        RunGame(Args("frames 30\nkey Tab\nkey Left Ctrl\nkey F13\nkey KEYPAD 1\n"
                     "dump\n"));
    ASSERT_EQ(keys.status, 0) << keys.err;
    TempDir other;
    const GameRun frames =
        RunGame("--headless --seed 7 --data-dir " + (other.path() / "data").string() +
                " --script " + other.Write("s.txt", "frames 34\ndump\n").string());
    ASSERT_EQ(frames.status, 0) << frames.err;
    EXPECT_THAT(keys.out, HasSubstr("\"frame\":34,"));
    EXPECT_EQ(keys.out, frames.out);
}

}  // namespace
}  // namespace hb::test
