/*
 * Runs LocalAnalyticsPlatform with a real HttpClient against a small local server, with
 * preferences held in memory and a clock the tests move by hand. A fetch sends its request on a
 * frame and reports through a callback; its values become readable only after Activate, and the
 * preferences carry them over to the next platform object. Other tests cover the event file and
 * the dependency check's worker thread. The last one joins start-up, worker, main-thread queue,
 * fetch and ad facade into one run.
 */
#include "services/analytics/local_analytics_platform.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/http/local_server.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "services/social/scripted_social_sdk.h"
#include "startup_fixture.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A flat object with a number, a text and a boolean, so each kind of read has something to find.
// The first key is the one the ad facade takes its pacing from.
constexpr const char* kAnswer = R"({"delay_show_int_after_int": 4.5, "name": "x", "on": true})";

// A platform over an in-memory preference store and an installed HTTP client.
class LocalAnalyticsPlatformTest : public EngineTest {
protected:
    LocalAnalyticsPlatformTest() {
        Prefs::Install(&prefs);
        Http::Install(&client);
        DoOnMainThread::ClearTasks();
    }
    // Prefs and Http hold pointers to members of this fixture, so they are reset here before those
    // members are destroyed. The scene goes first because its components may still use both while
    // they shut down.
    ~LocalAnalyticsPlatformTest() override {
        scene.reset();
        DoOnMainThread::ClearTasks();
        Http::Install(nullptr);
        Prefs::Install(nullptr);
        // dir is empty unless a test writes files, and then there is nothing to remove.
        if (!dir.empty()) fs::remove_all(dir);
    }

    // A platform as a new run would have it: it reads the cache when it wakes.
    LocalAnalyticsPlatform& NewPlatform(std::string url = "") {
        // Since the cache is read on waking, a test has to fill the preferences before it calls
        // this.
        auto& p = Make("Platform").AddComponent<LocalAnalyticsPlatform>();
        p.remoteConfigUrl = std::move(url);
        // Each platform built here reads the fixture's now at the moment it asks, so advancing now
        // moves the time for platforms that already exist.
        p.wallClock = [this] { return now; };
        return p;
    }
    // Fetches and steps frames (the request starts on one) until the answer is in.
    FetchTaskState FetchAndWait(LocalAnalyticsPlatform& p, double expirySeconds) {
        // The callback writes to this local, so the answer must have come before the function
        // returns. The drain below sees to that for fetches that use the network.
        std::optional<FetchTaskState> state;
        p.Fetch(expirySeconds, [&state](FetchTaskState s) { state = s; });
        Frames(1);
        EXPECT_TRUE(DrainHttp(client));
        EXPECT_TRUE(state.has_value());
        // No test here expects Cancelled, so a fetch that never answered also fails the caller's
        // comparison.
        return state.value_or(FetchTaskState::Cancelled);
    }
    std::vector<nlohmann::json> EventLines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> lines;
        // A file that does not exist yields no lines, while a line that is not valid JSON makes
        // parse throw and fails the test.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    MemoryPreferenceStore prefs;
    HttpClient client;
    // In seconds, the same unit as the expiry passed to Fetch.
    double now = 1'000'000;
    fs::path dir;
};

TEST_F(LocalAnalyticsPlatformTest, EventsAreKeptAsTypedJsonLinesWhileCollectionIsOn) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir = fs::temp_directory_path() / ("hb-analytics-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The directory is not created
    // again here, so the platform has to create it when it writes its first event.
    fs::remove_all(dir);
    LocalAnalyticsPlatform& p = NewPlatform();
    p.eventFile = dir / "analytics.jsonl";
    const std::vector<EventParameter> params = {
        {"level", int64_t{3}}, {"ratio", 0.5}, {"mode", std::string("boss")}};

    p.LogEvent("before", params);  // collection is off until the facade turns it on
    EXPECT_FALSE(fs::exists(p.eventFile));

    p.SetAnalyticsCollectionEnabled(true);
    p.LogEvent("level_end", params);
    p.SetUserProperty("tier", "gold");
    // An empty name throws and writes nothing, which is why the file holds two lines and not
    // three.
    EXPECT_THROW(p.LogEvent("", params), std::invalid_argument);

    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_end");
    EXPECT_EQ(lines[0]["params"],
              nlohmann::json::parse(R"({"level":3,"ratio":0.5,"mode":"boss"})"));
    // Checked separately because the JSON library treats 3 and 3.0 as equal, so the comparison
    // above would not notice an integer that was written as a float.
    EXPECT_TRUE(lines[0]["params"]["level"].is_number_integer());
    EXPECT_EQ(lines[1]["user_property"], "tier");
    EXPECT_EQ(lines[1]["value"], "gold");
}

TEST_F(LocalAnalyticsPlatformTest, TheDependencyCheckAnswersFromAnotherThread) {
    LocalAnalyticsPlatform& p = NewPlatform();
    // Written on the worker before done is set, and read here only after the worker has been
    // joined, so a plain variable is enough.
    std::thread::id answeredOn;
    std::atomic<bool> done{false};
    p.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        EXPECT_EQ(status, DependencyStatus::Available);
        answeredOn = std::this_thread::get_id();
        done = true;
    });
    scene.reset();  // joins the worker
    ASSERT_TRUE(done);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

// Only a whole object of plain values, answered with 2xx, is a configuration.
TEST_F(LocalAnalyticsPlatformTest, AFetchSucceedsOnlyOnAGoodAnswer) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        FetchTaskState state;
        FetchFailureReason reason;
    };
    // The 500 case carries the good body, so the status alone makes it fail, with reason Error.
    // Bodies that arrive with 200 but cannot be used give Invalid, and a single nested value
    // spoils the whole answer.
    const Case cases[] = {
        {"good", 200, kAnswer, FetchTaskState::Completed, FetchFailureReason::None},
        {"server error", 500, kAnswer, FetchTaskState::Faulted, FetchFailureReason::Error},
        {"array", 200, "[1]", FetchTaskState::Faulted, FetchFailureReason::Invalid},
        {"nested", 200, R"({"a": {"b": 1}})", FetchTaskState::Faulted, FetchFailureReason::Invalid},
        {"not json", 200, "<html>", FetchTaskState::Faulted, FetchFailureReason::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the answer cached by the "good" case would still be inside the 3600 s
        // expiry, and the next case would never ask its server.
        prefs.DeleteAll();
        LocalHttpServer server({c.status, c.body});
        LocalAnalyticsPlatform& p = NewPlatform(server.origin() + "/config");
        EXPECT_EQ(FetchAndWait(p, 3600), c.state);
        EXPECT_EQ(p.GetLastFetchFailureReason(), c.reason);
        EXPECT_THAT(server.requests(), ElementsAre("GET /config HTTP/1.1"));
        // Nothing is read until it is activated, and a bad answer leaves nothing to activate.
        EXPECT_EQ(p.GetValue("name").StringValue(), "");
        EXPECT_EQ(p.Activate(), c.state == FetchTaskState::Completed);
        EXPECT_EQ(p.GetValue("name").StringValue(),
                  c.state == FetchTaskState::Completed ? "x" : "");
        scene->DestroyImmediate(p.gameObject());
    }
}

// No URL, or the network switched off: the fetch fails at once and nothing goes out.
TEST_F(LocalAnalyticsPlatformTest, NoUrlOrNoNetworkMeansNoRequest) {
    LocalHttpServer server({200, kAnswer});
    LocalAnalyticsPlatform& noUrl = NewPlatform();
    EXPECT_EQ(FetchAndWait(noUrl, 0), FetchTaskState::Faulted);
    // This platform has a working address, so only the offline switch can be what stops the
    // request.
    client.SetOffline(true);
    LocalAnalyticsPlatform& offline = NewPlatform(server.origin());
    EXPECT_EQ(FetchAndWait(offline, 0), FetchTaskState::Faulted);
    EXPECT_THAT(server.requests(), IsEmpty());
}

// What a run fetched and activated is what the next run reads before it fetches, and a
// fetch inside the expiry answers from the cache.
TEST_F(LocalAnalyticsPlatformTest, TheCacheOutlivesTheRunAndSparesTheNetworkUntilItExpires) {
    LocalHttpServer server({200, kAnswer});
    {
        LocalAnalyticsPlatform& first = NewPlatform(server.origin());
        ASSERT_EQ(FetchAndWait(first, 3600), FetchTaskState::Completed);
        // Activation is what makes the values current. The next platform reads those without
        // fetching again.
        first.Activate();
        scene->DestroyImmediate(first.gameObject());
    }
    LocalAnalyticsPlatform& next = NewPlatform(server.origin());
    next.SetDefaults({{"name", std::string("default")}, {"other", int64_t{5}}});
    Frames(1);
    EXPECT_DOUBLE_EQ(next.GetValue("delay_show_int_after_int").DoubleValue(), 4.5);
    EXPECT_TRUE(next.GetValue("on").BooleanValue());
    EXPECT_EQ(next.GetValue("name").StringValue(), "x");  // fetched beats default
    EXPECT_EQ(next.GetValue("other").LongValue(), 5);     // default fills in
    EXPECT_EQ(next.GetValue("other").source(), ConfigValue::Source::Default);

    // The clock now stands 1800 s after the fetch, inside the 3600 s expiry, so the cache answers
    // and the server still counts one request.
    now += 1800;
    EXPECT_EQ(FetchAndWait(next, 3600), FetchTaskState::Completed);
    EXPECT_EQ(next.GetLastFetchStatus(), LastFetchStatus::Success);
    EXPECT_EQ(server.requests().size(), 1u);
    // Now 1800 + 3600 = 5400 s have passed since the only request, so the cache has expired and a
    // second one goes out.
    now += 3600;
    EXPECT_EQ(FetchAndWait(next, 3600), FetchTaskState::Completed);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(LocalAnalyticsPlatformTest, ADamagedCacheIsIgnored) {
    // Stored before the platform is built, so that it meets the broken text on waking. It carries
    // on with no values, and a key without a default then reads as Static.
    prefs.SetString(LocalAnalyticsPlatform::kActiveKey, "{not json");
    LogCapture log;
    LocalAnalyticsPlatform& p = NewPlatform();
    EXPECT_EQ(p.GetValue("anything").source(), ConfigValue::Source::Static);
    EXPECT_TRUE(log.Contains("damaged"));
}

// The whole way, as the game runs it: start-up, the platform's worker, the main-thread
// queue, an HTTP fetch, and the ad facade's pacing values.
TEST_F(LocalAnalyticsPlatformTest, TheGamesStartUpFetchReachesTheAdFacade) {
    LocalHttpServer server({200, kAnswer});
    // The pacing value is static and survives between tests. It is zeroed here so that 4.5 can
    // only come from this run, and again at the end for the tests that follow.
    AdManager::delay_show_int_after_int = 0;
    SceneObject& holder = Make("AdService");
    auto& ads = holder.AddComponent<ScriptedAdService>();
    auto& attribution = Make("Attribution").AddComponent<RecordedAttribution>();
    AdManager& manager = BuildAdvertising(*scene, ads, attribution, AdSettings{});
    // Connects the ad facade to remote config; its pacing reads go through this function.
    manager.getFloatValueRemoteConfig = [](std::string_view key, float fallback) {
        return FirebaseManager::GetFloatValueRemoteConfig(key, fallback);
    };
    LocalAnalyticsPlatform& p = NewPlatform(server.origin());
    auto& social = Make("Social").AddComponent<ScriptedSocialSdk>();
    FirebaseEvents events;
    // An empty settings object and no defaults, so the fetched answer is the only source of the
    // pacing value.
    BuildServiceStartup(*scene, p, social, AnalyticsSettings{}, {"{}", {}});

    // The worker and the HTTP exchange run in real time, so a fixed number of frames cannot bound
    // them. The loop steps frames for the queue, polls the client for answers and sleeps briefly
    // to let the others work. If 30 s pass without a fetch event, the checks below fail instead of
    // the test hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (events.fetch.empty() && std::chrono::steady_clock::now() < giveUp) {
        Frames(1);
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(events.dependency, ElementsAre(true));
    EXPECT_THAT(events.fetch, ElementsAre(true));
    // The loop ends right after the frame that raised the fetch event, so the pacing must have
    // been refreshed within that same frame.
    EXPECT_FLOAT_EQ(AdManager::delay_show_int_after_int, 4.5f);
    EXPECT_EQ(server.requests().size(), 1u);
    AdManager::delay_show_int_after_int = 0;
}

}  // namespace
}  // namespace hb::test
