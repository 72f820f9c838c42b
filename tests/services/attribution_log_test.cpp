/*
 * Sends events to the attribution log and reads its file back, checking the JSON lines, recovery
 * from paths that can't be written, and the start-up component that hands the service its key.
 * Each test writes in a temporary directory of its own. The file is read while the log component
 * is still alive, so an event has to be on disk by the time SendEvent returns.
 */
#include "services/attribution/attribution_log.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "services/attribution/attribution_startup.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

class AttributionLogTest : public EngineTest {
protected:
    AttributionLogTest() {
        // The test's name keeps tests out of each other's directories. The directory is emptied
        // first because the log appends, and lines left by an earlier run would upset the counts.
        dir =
            fs::temp_directory_path() /
            ("hb-attribution-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        log = &Make("Attribution").AddComponent<AttributionLog>();
        log->file = dir / AttributionLog::kFileName;
    }
    ~AttributionLogTest() override { fs::remove_all(dir); }

    // Reads the file afresh on each call; a file that can't be opened gives no lines.
    std::vector<std::string> Lines() const {
        std::ifstream in(log->file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir;
    AttributionLog* log = nullptr;
};

TEST_F(AttributionLogTest, AppendsOneJsonLinePerEventWithItsParametersAndTime) {
    {
        // The inner block closes this stream before the log appends to the same file.
        std::ofstream earlier(log->file);
        earlier << "{\"event\":\"from an earlier run\"}\n";
    }
    // At 60 frames a second this is 1.5 seconds, the realtime expected in the first event.
    Frames(90);
    log->SendEvent("show_ir_rewarded_ads", {});
    // The quote and the line break must be escaped: a raw line break would split the event in two
    // and make four lines of three.
    log->SendEvent("custom", {{"placement", "shop"}, {"note", "quote \" and\nnewline"}});

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"event\":\"from an earlier run\"}");
    const auto first = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(first["event"], "show_ir_rewarded_ads");
    // An event without parameters still carries an empty object, so a reader of the file need not
    // handle null.
    EXPECT_TRUE(first["params"].is_object());
    EXPECT_TRUE(first["params"].empty());
    EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_NEAR(first["realtime"].get<double>(), 1.5, 1e-9);
    const auto second = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(second["params"]["placement"], "shop");
    EXPECT_EQ(second["params"]["note"], "quote \" and\nnewline");
}

TEST_F(AttributionLogTest, AVanishedDirectoryIsMadeAgain) {
    fs::remove_all(dir);
    log->SendEvent("show_ir_interstitial_ads", {});
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AttributionLogTest, AnUnwritableLogWarnsOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        fs::path file;
    };
    { std::ofstream blocker(dir / "not-a-dir"); }
    // Two ways to fail: a directory can't be made where a regular file stands, and an empty path
    // names nothing to open.
    const Case cases[] = {{"parent is a file", dir / "not-a-dir" / "attribution.jsonl"},
                          {"no file set", fs::path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributionLog& fresh = Make(c.name).AddComponent<AttributionLog>();
        fresh.file = c.file;
        LogCapture capture;
        fresh.SendEvent("show_ir_rewarded_ads", {});
        fresh.SendEvent("show_ir_rewarded_ads", {});
        // Two events fail but only the first warns, so a lasting fault does not flood the log.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(capture.Contains("not saved"));
    }
    // Once writable again it writes, and a later failure warns anew.
    log->file.clear();
    // This failure uses up the single warning, and the successful write that follows must re-arm
    // it. The capture starts only before the last event, so the one warning counted is the new
    // one.
    log->SendEvent("show_ir_rewarded_ads", {});
    log->file = dir / "attribution.jsonl";
    log->SendEvent("show_ir_rewarded_ads", {});
    EXPECT_EQ(Lines().size(), 1u);
    log->file.clear();
    LogCapture capture;
    log->SendEvent("show_ir_rewarded_ads", {});
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(AttributionLogTest, TheDataDirectoryIsTheOneThePreferencesUse) {
    EXPECT_EQ(AttributionLog::DataDirectory(), std::nullopt);  // preferences in memory
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir / "data");
    Prefs::Install(store.get());
    EXPECT_EQ(AttributionLog::DataDirectory(), dir / "data");
    // The preferences were given a bare pointer, so the store is taken out before its owner frees
    // it at the end of the test.
    Prefs::Install(nullptr);
}

TEST_F(AttributionLogTest, TheStartUpStartsTheServiceWithItsKeyAndNeverShowsTheKey) {
    for (bool wantConversion : {true, false}) {
        SCOPED_TRACE(wantConversion);
        LogCapture capture;
        AttributionLog& service = Make("Service").AddComponent<AttributionLog>();
        service.file = dir / ("started-" + std::to_string(wantConversion) + ".jsonl");
        AttributionStartup& startup = service.gameObject().AddComponent<AttributionStartup>();
        // The fields are set after the component is added but before the first frame, which is
        // when it starts the service with them.
        startup.service = &service;
        startup.devKey = "k3y-s3cr3t";
        startup.isDebug = true;
        startup.getConversionData = wantConversion;
        Frames(1);
        EXPECT_TRUE(service.started());
        EXPECT_TRUE(service.hasDevKey());
        // A log on the device attributes nothing; the listener hears so only when asked.
        EXPECT_EQ(capture.Contains("Attribution: no conversion data"), wantConversion);
        service.SendEvent("level_up", {{"level", "2"}});
        EXPECT_TRUE(capture.Contains("\"event\":\"level_up\""));  // debug mode echoes events
        // Debug mode is on, so events are echoed as well; even then the key may appear in no
        // captured line, nor in the file the event was written to.
        for (const std::string& line : capture.Lines())
            EXPECT_EQ(line.find("k3y-s3cr3t"), std::string::npos) << line;
        std::ifstream in(service.file);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(written.find("k3y-s3cr3t"), std::string::npos);
    }
}

}  // namespace
}  // namespace hb::test
