#include "services/startup/game_initial_manager.h"

#include <gmock/gmock.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "framework/utils/my_utils.h"
#include "services/startup/remote_config_defaults.h"
#include "startup_fixture.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kMissingDocument = "Cannot initialise any service";
constexpr const char* kInitialService = "GameInitialManager->GameInitialManager:InitialService";

class GameInitialManagerTest : public StartupTest {
protected:
    void CompleteCheck(DependencyStatus status = DependencyStatus::Available) {
        platform->CompleteDependencyCheck(status);
        Frames(1);
    }
};

TEST_F(GameInitialManagerTest, TheFirstFrameStartsBothFacadesAndMarksTheStartUpDone) {
    BuildStartup(R"({"enable_log_analytics": true, "aboutUsUrl": "https://example.org"})");
    EXPECT_FALSE(initial->isInitial);
    EXPECT_EQ(platform->dependencyChecks, 0);
    Frames(1);
    EXPECT_TRUE(initial->isInitial);
    EXPECT_FALSE(initial->errorConfig);
    ASSERT_TRUE(initial->InitSettingData());
    EXPECT_EQ(initial->InitSettingData()->aboutUsUrl, "https://example.org");
    EXPECT_TRUE(initial->InitSettingData()->is_banner_active);  // absent keeps its default
    EXPECT_EQ(platform->dependencyChecks, 1);
    EXPECT_EQ(social->inits, 1);
}

TEST_F(GameInitialManagerTest, TheReachabilityCheckGetsTheAddressTheSettingsName) {
    BuildStartup(R"({"internetCheckUrl": "http://127.0.0.1:9/ping"})");
    Frames(12);  // past the start-up's delay
    SceneObject* holder = scene->Find(MyUtils::kTypeName);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<MyUtils>()->internetCheckUrl, "http://127.0.0.1:9/ping");
}

TEST_F(GameInitialManagerTest, WithoutAnAddressNothingIsSetUpToAsk) {
    BuildStartup(R"({"aboutUsUrl": "https://example.org"})");
    Frames(12);
    EXPECT_TRUE(initial->isInitial);
    EXPECT_EQ(scene->Find(MyUtils::kTypeName), nullptr);
}

// What each kind of settings document leads to, 0.1 s after the first frame and not before.
TEST_F(GameInitialManagerTest, TheSettingsDocumentDecidesTheLogGate) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool errorConfig;
        bool errorLine;     // the parse failure is logged
        bool gateAfter;     // Development's gate once the routine has run
        bool startupLines;  // the start-up's own lines are written
        const char* routineLine;
    };
    const Case cases[] = {
        {"no document", std::nullopt, true, false, true, true, kMissingDocument},
        {"empty document", "  \n", true, false, true, true, kMissingDocument},
        {"malformed", "{\"enable_log_analytics\": fal", true, true, true, true, kMissingDocument},
        {"not an object", "[1, 2]", true, true, true, true, kMissingDocument},
        {"logging on", R"({"enable_log_analytics": true})", false, false, true, true,
         kInitialService},
        {"logging off", R"({"enable_log_analytics": false})", false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();
        scene = std::make_unique<Scene>();
        Time::Reset();
        Development::SetActiveLog(true);
        LogCapture log;
        BuildStartup(c.text);
        Frames(1);
        EXPECT_EQ(initial->errorConfig, c.errorConfig);
        EXPECT_TRUE(initial->isInitial);
        EXPECT_EQ(platform->dependencyChecks, 1);  // started whatever the document
        EXPECT_EQ(log.Count(LogLevel::Error), c.errorLine ? 1 : 0);
        EXPECT_EQ(initial->IsCanShowLog(), c.startupLines);
        Frames(4);  // 0.083 s
        EXPECT_TRUE(Development::isActiveLog);
        EXPECT_FALSE(log.Contains("GameInitialManager->"));
        Frames(3);  // past 0.1 s
        EXPECT_EQ(Development::isActiveLog, c.gateAfter);
        if (c.routineLine) {
            EXPECT_TRUE(log.Contains(c.routineLine));
            // Only a missing document is worth a warning; progress is information.
            EXPECT_EQ(log.Count(LogLevel::Warning), c.routineLine == kMissingDocument ? 1 : 0);
        } else {
            EXPECT_FALSE(log.Contains("GameInitialManager->"));
        }
        if (c.gateAfter) continue;
        // A closed gate silences the services' lines from now on.
        LogCapture after;
        Development::Log("a service line", LogType::Error);
        EXPECT_THAT(after.Lines(), IsEmpty());
    }
}

// The defaults wait for the platform to report itself usable, and go in as the asset lists
// them, each with its kind.
TEST_F(GameInitialManagerTest, TheShippedDefaultsAreInstalledOnceThePlatformIsUsable) {
    Resources::SetRoots({HB_TEST_ASSETS});
    BuildStartup("{}", LoadRemoteDefaults());
    Frames(1);
    EXPECT_EQ(platform->defaultsInstalls, 0);
    CompleteCheck();
    ASSERT_EQ(platform->defaultsInstalls, 1);
    const RemoteDefaults expected = {
        {"tav_test_value", std::string("default value")},
        {"default_max_games_between_interstitial_ads", int64_t{1}},
        {"delay_in_seconds_between_interstitial_ads", 2.0},
        {"variable_not_setup_in_remote_config", std::string("not setup variable")},
        {"delayBeforeFirstInterstitial", int64_t{60}},
        {"delayBetweenInterstitial", int64_t{45}},
        {"delayBetweenRewardedVieoAndInterstitial", int64_t{45}},
        {"maxSessionBetweenInterstitial", int64_t{3}},
    };
    EXPECT_EQ(platform->defaults(), expected);
    // The first fetch was started before the defaults went in.
    EXPECT_EQ(platform->fetchExpiries.size(), 1u);
}

TEST_F(GameInitialManagerTest, AnUnusablePlatformGetsNoDefaults) {
    BuildStartup("{}", {{"k", int64_t{1}}});
    Frames(1);
    CompleteCheck(DependencyStatus::UnavailableUpdateRequired);
    Frames(2);
    EXPECT_EQ(platform->defaultsInstalls, 0);
}

// Every finished fetch reaches the ad facade, a failed one too: it then reads what earlier
// runs left active.
TEST_F(GameInitialManagerTest, EveryFinishedFetchRefreshesTheAdPacing) {
    BuildStartup();
    platform->fetched = {{"delay_show_int_after_int", "12"}, {"delay_show_int_after_rv", "30.5"}};
    platform->Activate();  // what an earlier run fetched
    platform->fetched = {{"delay_show_int_after_int", "7.5"}, {"delay_show_int_after_rv", "x"}};
    Frames(1);
    CompleteCheck();

    LogCapture log;
    platform->CompleteFetch(FetchTaskState::Faulted);
    Frames(1);
    EXPECT_TRUE(log.Contains("GameInitialManager->OnRemoteConfigFetchComplete:False"));
    EXPECT_FLOAT_EQ(AdManager::delay_show_int_after_int, 12);
    EXPECT_FLOAT_EQ(AdManager::delay_show_int_after_rv, 30.5f);

    firebase->FetchRemoteDataData();
    platform->CompleteFetch(FetchTaskState::Completed);
    Frames(1);
    EXPECT_TRUE(log.Contains("GameInitialManager->OnRemoteConfigFetchComplete:True"));
    EXPECT_FLOAT_EQ(AdManager::delay_show_int_after_int, 7.5f);
    EXPECT_FLOAT_EQ(AdManager::delay_show_int_after_rv, 0);  // unreadable: the fallback
}

// The facade's events outlive the scene; a manager that is gone must not hear them.
TEST_F(GameInitialManagerTest, ADisabledManagerNoLongerListens) {
    BuildStartup("{}", {{"k", int64_t{1}}});
    Frames(1);
    initial->gameObject().SetActive(false);
    CompleteCheck();
    EXPECT_EQ(platform->defaultsInstalls, 0);
    initial->gameObject().SetActive(true);
    FirebaseManager::onCheckFirebaseDependencyFinish.Invoke(true);
    EXPECT_EQ(platform->defaultsInstalls, 1);
    scene.reset();
    EXPECT_EQ(FirebaseManager::onCheckFirebaseDependencyFinish.listenerCount(), 0);
    EXPECT_EQ(FirebaseManager::onRemoteConfigFetchComplete.listenerCount(), 0);
}

TEST(RemoteConfigDefaults, KeepKindsAndOrderAndSkipWhatIsNotAPlainValue) {
    LogCapture log;
    const RemoteDefaults parsed =
        ParseRemoteDefaults(R"({"b": 2, "a": 1.5, "s": "t", "f": false, "n": null, "o": {}})");
    const RemoteDefaults expected = {
        {"b", int64_t{2}}, {"a", 1.5}, {"s", std::string("t")}, {"f", false}};
    EXPECT_EQ(parsed, expected);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_THAT(ParseRemoteDefaults("[1]"), IsEmpty());
}

}  // namespace
}  // namespace hb::test
