/*
 * Runs the game with small scripts and judges it from outside, by its exit status, the JSON that
 * `dump` prints on standard output and the messages on standard error. Several tests also work on
 * the preference store under `data` in the fixture's directory: they plant a record, damage it or
 * its index, or look at what a finished run left there. Stores planted for a later run are opened
 * in an inner scope, so the handle is gone before that run starts. What the script asks and in
 * which order decides what a dump shows, since a dump reports the state at its own place in the
 * script.
 */
#include <fstream>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "engine/store_damage.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

using HeadlessRun = ScriptedRunTest;

// `wait` is given in seconds but advances whole frames at 60 a second: 10 frames plus 0.5 * 60 =
// 30 more make frame 40, and the clock reads 40/60, about 0.667 s. The time is compared with a
// tolerance because it is a floating-point value.
TEST_F(HeadlessRun, FramesWaitAndDumpReportTheClock) {
    GameRun run = RunGame(Args("frames 10\nwait 0.5\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["frame"], 40);
    EXPECT_NEAR(dump["time"].get<double>(), 40.0 / 60.0, 1e-6);
    EXPECT_EQ(dump["scene"], "Gameplay1");
    EXPECT_TRUE(dump["log"].is_array());
}

// Past the services' start-up: with the shipped settings nothing is wrong, so nothing is
// warned about, and the start-up's progress is still in the log as information.
TEST_F(HeadlessRun, AStartWithTheShippedSettingsWarnsOfNothing) {
    GameRun run = RunGame(Args("frames 30\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, Not(HasSubstr("warning:")));
    const auto log = nlohmann::json::parse(run.out)["log"].get<std::vector<std::string>>();
    EXPECT_THAT(log, Contains("info: GameInitialManager->OnRemoteConfigFetchComplete:False"));
    EXPECT_THAT(log,
                Contains("info: GameInitialManager->Finish initialising all third-party services"));
}

// The second `dump` names no file, so it would print to standard output if the script ran past
// `quit`. Empty output together with frame 3 in the file shows that the first dump went only to
// the file and that the later 100 frames never ran.
TEST_F(HeadlessRun, DumpToAFileAndQuitStopsTheScript) {
    std::string file = (dir.path() / "state.json").string();
    GameRun run = RunGame(Args("frames 3\ndump " + file + "\nquit\nframes 100\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");  // nothing after quit ran
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["frame"], 3);
}

TEST_F(HeadlessRun, ErrorsExitWithTheDocumentedStatusAndNameTheFault) {
    // Status 2 answers a bad command line, 3 a script that cannot be read or carried out. The
    // order of the cases matters: the scripts written by `Args` are numbered in call order, and
    // the braced list evaluates them from first to last, so `s1.txt` to `s3.txt` in the messages
    // belong to the first three cases. A case with `Args` put in front would shift those names.
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Nothing writes this path, so opening it as a script has to fail.
    const std::string missing = (dir.path() / "nope.txt").string();
    const std::vector<Case> cases = {
        {Args("frames 2\njump 3\n"), 3, "s1.txt:2: unknown command 'jump'"},
        {Args("frames 1\nclick nothing\n"), 3, "s2.txt:2:"},
        {Args("screenshot a.png\n"), 3, "s3.txt:1: screenshot before the first frame"},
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

// The record in the dump is the text the game saves: parse both and compare as JSON.
TEST_F(HeadlessRun, FirstRunDumpsAFreshRecordThatIsNotYetSaved) {
    GameRun run = RunGame(Args("frames 1\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json record = nlohmann::json::parse(run.out)["record"];
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["stage"], 1);
    EXPECT_EQ(record["money"], 0);
    EXPECT_EQ(record["itemIndices"], nlohmann::json::parse("[-1,-1,-1,0]"));
    // The run has ended, so this sees what it left on disk: the store opens, but one frame of play
    // has put no record in it.
    auto store = SqlitePreferenceStore::Open(dir.path() / "data" / "prefs.sqlite");
    ASSERT_TRUE(store.store);
    EXPECT_FALSE(store.store->HasKey("UserData"));
}

TEST_F(HeadlessRun, ARecordSavedByOneProcessIsLoadedFieldForFieldByTheNext) {
    std::filesystem::create_directories(dir.path() / "data");
    std::string saved;
    {
        auto store = SqlitePreferenceStore::Open(dir.path() / "data" / "prefs.sqlite");
        ASSERT_TRUE(store.store);
        // A dumped first-run record serves as the template, so each field the game writes is
        // present and only the edited ones differ. `ordered_json` keeps the fields in the game's
        // own order, which the text comparison at the end depends on; plain `json` would sort
        // them.
        nlohmann::ordered_json record =
            nlohmann::ordered_json::parse(RunGame(Args("dump\n")).out)["record"];
        record["money"] = 1234;
        record["level"] = 3;
        record["stage"] = 4;
        // The double quotes need escaping in JSON and the apostrophe is special in SQL, so the
        // name must survive both layers.
        record["playerName"] = "Robin \"quoted\" O'Neil";
        record["itemIndices"] = {2, 5, -1, 7};
        saved = record.dump();
        store.store->SetString("UserData", saved);
    }
    GameRun run = RunGame(Args("frames 2\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    // Compared as text, so a field lost, added, reordered or reformatted by the load fails the
    // test, not just a changed value.
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out)["record"].dump(), saved);
}

// The bad text must move to a key starting with `UserData.unreadable-`, byte for byte and exactly
// once, while the game starts afresh at level 1 and names the key on standard error.
TEST_F(HeadlessRun, AnUnreadableRecordIsKeptAsideAndTheGamePlaysOn) {
    std::filesystem::create_directories(dir.path() / "data");
    {
        auto store = SqlitePreferenceStore::Open(dir.path() / "data" / "prefs.sqlite");
        ASSERT_TRUE(store.store);
        store.store->SetString("UserData", "{not json");
    }
    GameRun run = RunGame(Args("frames 2\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["record"]["level"], 1);
    EXPECT_THAT(run.err, HasSubstr("UserData"));
    auto store = SqlitePreferenceStore::Open(dir.path() / "data" / "prefs.sqlite");
    ASSERT_TRUE(store.store);
    std::vector<std::string> kept = store.store->KeysStartingWith("UserData.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(store.store->GetString(kept[0]), "{not json");
}

// The key index's damage hides the record from a lookup though the table holds it: the game
// says so and plays the saved progress, not a first run.
TEST_F(HeadlessRun, ARecordBehindADamagedKeyIndexIsPlayed) {
    const std::filesystem::path file = dir.path() / "data" / "prefs.sqlite";
    {
        GameRun first = RunGame(Args("dump\n"));
        ASSERT_EQ(first.status, 0) << first.err;
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(first.out)["record"];
        // Level 3, stage 2 and money 1234 all differ from a first run's 1, 1 and 0, so a fresh
        // record cannot pass for the saved one below.
        record["level"] = 3;
        record["stage"] = 2;
        record["money"] = 1234;
        auto store = SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store.store);
        store.store->SetInt("music", 1);
        store.store->SetString("UserData", record.dump());
    }
    // Done once the scope above has closed the store, so the damage meets a file nobody holds
    // open.
    DamageKeyIndex(file, "UserData", IndexDamage::RenamedKey);
    GameRun run = RunGame(Args("frames 2\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json record = nlohmann::json::parse(run.out)["record"];
    EXPECT_EQ(record["level"], 3);
    EXPECT_EQ(record["stage"], 2);
    EXPECT_EQ(record["money"], 1234);
    EXPECT_THAT(run.err, HasSubstr("moved it to"));
}

// A path that is not UTF-8 reaches the log through a store error; the dump shows it with the
// bad byte replaced instead of failing. (It dumps before the first frame, while the store's
// error is still among the last lines of the log.)
TEST_F(HeadlessRun, DumpReplacesBytesThatAreNotUtf8) {
    // The byte 0xFF never occurs in valid UTF-8. `odd\xff` is written as a regular file, so the
    // data directory `sub` beneath it cannot be created, and the resulting error carries the path
    // into the log.
    const std::string odd = (dir.path() / "odd\xff").string();
    dir.Write("odd\xff", "x");
    GameRun run = RunGame("--headless --assets " HB_TEST_ASSETS " --data-dir '" + odd +
                          "/sub' --script " + dir.Write("p.txt", "dump\n").string());
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(run.out);
    bool replaced = false;
    for (const auto& line : dump["log"]) {
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; finding it right after
        // `odd` shows that the bad byte was replaced and the rest of the name kept.
        replaced = replaced || line.get<std::string>().find("odd\xEF\xBF\xBD") != std::string::npos;
    }
    EXPECT_TRUE(replaced) << run.out;
}

// `file` is a regular file, so no directory can be made below it. The run must still play its 5
// frames and exit with 0, reporting the trouble only on standard error.
TEST_F(HeadlessRun, ADataDirectoryThatCannotBeWrittenStillPlays) {
    dir.Write("file", "x");
    GameRun run = RunGame("--headless --data-dir " + (dir.path() / "file" / "sub").string() +
                          " --script " + dir.Write("p.txt", "frames 5\ndump\n").string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["frame"], 5);
    EXPECT_THAT(run.err, HasSubstr("error"));
}

// Three dumps follow one visit: the shop as it opens on tab 0 with price 300, tab 2 with price
// 2000 after the click on `tabHATS`, and the gameplay scene after `backButton`. The frames between
// a command and its dump give the change time to take effect. The `shop` object must be absent
// outside the shop, not merely empty.
TEST_F(HeadlessRun, TheShopIsPlayedByItsButtonsAndDumpsItsTabAndPrice) {
    GameRun run =
        RunGame(Args("scene Shop\nframes 3\ndump\nclick tabHATS\nframes 2\ndump\nclick backButton\n"
                     "frames 3\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> dumps;  // one object a line
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["scene"], "Shop");
    EXPECT_EQ(dumps[0]["shop"]["tab"], 0);
    EXPECT_EQ(dumps[0]["shop"]["price"], 300);
    EXPECT_EQ(dumps[0]["shop"]["buying"], false);
    EXPECT_EQ(dumps[1]["shop"]["tab"], 2);
    EXPECT_EQ(dumps[1]["shop"]["price"], 2000);
    EXPECT_EQ(dumps[2]["scene"], "Gameplay1");
    EXPECT_FALSE(dumps[2].contains("shop"));
}

TEST_F(HeadlessRun, TheDumpListsTheStagesStandingBombs) {
    // Two debug steps on to stage 3, whose map holds one bomb, and a tap starts it.
    GameRun run = RunGame(
        Args("frames 30\nkey d\nframes 5\nkey d\nwait 5\ndump\ntap 270 432\nframes 2\ndump\n"));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> dumps;  // one object a line
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 2u);
    // Phase 0 is the stage before the tap, so its bomb is not listed yet; two frames after the tap
    // the list holds it. The stage is 3 because a first run begins at 1 and each `key d` moves on
    // by one.
    EXPECT_EQ(dumps[0]["phase"], 0);
    EXPECT_EQ(dumps[0]["bombs"].size(), 0u);  // gathered when the stage starts
    EXPECT_EQ(dumps[1]["record"]["stage"], 3);
    ASSERT_EQ(dumps[1]["bombs"].size(), 1u);
    EXPECT_EQ(dumps[1]["bombs"][0]["color"], 0);
    EXPECT_EQ(dumps[1]["bombs"][0]["pos"].size(), 3u);
}

}  // namespace
}  // namespace hb::test
