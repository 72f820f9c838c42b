/*
 * Runs FirebaseManager over a ScriptedAnalyticsPlatform whose dependency check and fetches end
 * when a test says so. Init asks for the check; its completion starts the enabled modules on the
 * completing thread, while the events go through the DoOnMainThread queue and reach listeners on
 * the next frame. Tests therefore look once before and once after stepping a frame. Value reads,
 * event logging and user properties are static calls that work through the facade in the scene.
 * The queue and the events are static too and outlive a scene, so the fixture has to clean up
 * after each test.
 */
#include "services/analytics/firebase_manager.h"

#include <limits>
#include <thread>

#include <gmock/gmock.h>

#include "engine/background_task.h"
#include "engine/engine_fixture.h"
#include "engine/log.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/analytics/scripted_analytics_platform.h"
#include "startup_fixture.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sets up the queue component, the scripted platform and a facade with both modules switched on.
// The destructor body runs before the members are destroyed, so the scene goes while events is
// still alive.
class FirebaseManagerTest : public EngineTest {
protected:
    FirebaseManagerTest() {
        // The queue is shared by the whole process. Work left in it by an earlier test would
        // otherwise run in this scene and could refer to objects that no longer exist.
        DoOnMainThread::ClearTasks();
        Make("DoOnMainThread").AddComponent<DoOnMainThread>();
        platform = &Make("Platform").AddComponent<ScriptedAnalyticsPlatform>();
        firebase = &Make("FirebaseManager").AddComponent<FirebaseManager>();
        firebase->platform = *platform;
        firebase->enableFirebaseAnalytic = true;
        firebase->enableFirebaseRemoteConfig = true;
        // Given in hours: the platform receives seconds, so 2 arrives as 2 * 3600 = 7200.
        firebase->remoteConfigFetchTimeExpire = 2;
        Frames(1);
    }
    ~FirebaseManagerTest() override {
        // The scene goes first, so that clearing the queue afterwards also drops anything queued
        // until then.
        scene.reset();
        DoOnMainThread::ClearTasks();
    }

    // Completes the dependency check the way the platform does: in the background (on a
    // thread of its own where the build has threads).
    void CompleteCheckOnWorker(DependencyStatus status) {
        BackgroundTask worker;
        // Join returns only after the completion has run. The lambda may therefore capture locals
        // by reference, and a test may read the platform's state right afterwards without a race.
        worker.Start([&] { platform->CompleteDependencyCheck(status); });
        worker.Join();
    }
    // Init, a usable platform, and the main thread's turn.
    void StartUsable() {
        // With remote config on, this leaves the first fetch unanswered. A test that wants to end
        // a fetch of its own must complete that one first.
        firebase->Init();
        CompleteCheckOnWorker(DependencyStatus::Available);
        Frames(1);
    }

    FirebaseEvents events;
    ScriptedAnalyticsPlatform* platform = nullptr;
    FirebaseManager* firebase = nullptr;
};

// The worker starts the modules and the first fetch itself; only the event waits for the
// main thread.
TEST_F(FirebaseManagerTest, AUsablePlatformStartsBothModulesAndReportsOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<bool> raisedOnMain;
    const int id = FirebaseManager::onCheckFirebaseDependencyFinish.AddListener(
        [&](bool) { raisedOnMain.push_back(std::this_thread::get_id() == main); });

    firebase->Init();
    EXPECT_EQ(platform->dependencyChecks, 1);
    CompleteCheckOnWorker(DependencyStatus::Available);
    EXPECT_TRUE(platform->collectionEnabled);
    EXPECT_TRUE(firebase->IsFirebaseAnalyticInitSuccess());
    EXPECT_TRUE(platform->settings.developerMode);
    EXPECT_THAT(platform->fetchExpiries, ElementsAre(2 * 3600.0));
    EXPECT_EQ(firebase->dependencyStatus(), DependencyStatus::Available);
    // The modules have already started, but no frame has run since the check ended, so the event
    // must still be waiting in the queue.
    EXPECT_THAT(events.dependency, IsEmpty());

    Frames(1);
    EXPECT_THAT(events.dependency, ElementsAre(true));
    EXPECT_THAT(raisedOnMain, ElementsAre(true));
    EXPECT_THAT(events.fetch, IsEmpty());  // the fetch is still out
    // The listener refers to locals of this test and the event is static, so leaving it registered
    // would let a later test call into a dead stack frame.
    FirebaseManager::onCheckFirebaseDependencyFinish.RemoveListener(id);
}

// A failed check raises no dependency event at all, not one with false. Listeners that wait for
// the event hear nothing, and the stored status and the error line are what tell of the failure.
TEST_F(FirebaseManagerTest, AnUnusablePlatformStartsNothingAndSaysWhy) {
    LogCapture log;
    firebase->Init();
    CompleteCheckOnWorker(DependencyStatus::UnavailableMissing);
    Frames(2);
    EXPECT_EQ(firebase->dependencyStatus(), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(platform->collectionEnabled);
    EXPECT_FALSE(firebase->IsFirebaseAnalyticInitSuccess());
    EXPECT_THAT(platform->fetchExpiries, IsEmpty());
    EXPECT_THAT(events.dependency, IsEmpty());
    EXPECT_THAT(events.fetch, IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
}

TEST_F(FirebaseManagerTest, EachSwitchStartsOnlyItsModuleAndTheCheckIsAlwaysReported) {
    struct Case {
        bool analytic, remoteConfig;
    };
    for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "analytic " << c.analytic << ", remote " << c.remoteConfig);
        // The same facade and platform go through Init once per case, so what the previous case
        // recorded has to be reset by hand.
        platform->collectionEnabled = false;
        platform->fetchExpiries.clear();
        events.dependency.clear();
        firebase->enableFirebaseAnalytic = c.analytic;
        firebase->enableFirebaseRemoteConfig = c.remoteConfig;
        StartUsable();
        EXPECT_EQ(platform->collectionEnabled, c.analytic);
        EXPECT_EQ(platform->fetchExpiries.size(), c.remoteConfig ? 1u : 0u);
        EXPECT_THAT(events.dependency, ElementsAre(true));
        // No fetch event may appear in any case: either no fetch was started, or nobody has
        // completed it.
        Frames(2);
        EXPECT_THAT(events.fetch, IsEmpty());
    }
}

// How a fetch ended, and what the platform says of it afterwards, decide the event's flag
// and whether the fetched values become the ones read.
TEST_F(FirebaseManagerTest, EveryFetchEndsInOneEventWithTheRightFlag) {
    struct Case {
        const char* name;
        FetchTaskState state;
        LastFetchStatus status;
        bool flag;
        bool activated;
    };
    // The flag follows only how the task ended, while activation also needs the platform to report
    // Success. Completed with Failure or Pending thus raises true with 0 activations, and a
    // faulted task raises false even if the platform says Success.
    const Case cases[] = {
        {"fetched", FetchTaskState::Completed, LastFetchStatus::Success, true, true},
        {"completed, status failure", FetchTaskState::Completed, LastFetchStatus::Failure, true,
         false},
        {"completed, status pending", FetchTaskState::Completed, LastFetchStatus::Pending, true,
         false},
        {"faulted", FetchTaskState::Faulted, LastFetchStatus::Success, false, false},
        {"cancelled", FetchTaskState::Cancelled, LastFetchStatus::Success, false, false},
    };
    StartUsable();
    // Ending Init's fetch first makes each CompleteFetch in the loop answer the fetch that the
    // loop started. Ending it as Faulted also keeps the success flag false until the first case
    // sets it.
    ASSERT_TRUE(platform->CompleteFetch(FetchTaskState::Faulted));  // Init's own fetch
    Frames(1);
    EXPECT_FALSE(firebase->IsFirebaseRemoteConfigInitSuccess());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.fetch.clear();
        platform->activations = 0;
        // Set before the fetch is completed, because the facade asks for this status once the task
        // has ended.
        platform->lastFetchStatus = c.status;
        firebase->FetchRemoteDataData();
        BackgroundTask worker;
        worker.Start([&] { platform->CompleteFetch(c.state); });
        worker.Join();
        EXPECT_THAT(events.fetch, IsEmpty());
        Frames(1);
        EXPECT_THAT(events.fetch, ElementsAre(c.flag));
        EXPECT_EQ(platform->activations, c.activated ? 1 : 0);
    }
    // Set by the first fetch that completed; a later failure does not clear it.
    EXPECT_TRUE(firebase->IsFirebaseRemoteConfigInitSuccess());
}

// A fetched text may be any number the parser takes; a float read must still give the game a
// number it can use.
TEST_F(FirebaseManagerTest, FloatReadsFallBackForValuesNoFloatHolds) {
    // The largest float is about 3.4028e38, so 3.4e38 fits while 1e39 and -1e300 do not. 1e-50
    // lies below the smallest positive float and becomes 0, which is an ordinary number and not a
    // reason to fall back.
    platform->fetched = {{"nan", "nan"},
                         {"inf", "inf"},
                         {"minusInf", "-inf"},
                         {"huge", "1e39"},
                         {"hugeNegative", "-1e300"},
                         {"largest", "3.4e38"},
                         {"tiny", "1e-50"}};
    // Fetched values can be read only after activation. Without this call the keys would have no
    // value.
    platform->Activate();
    for (const char* key : {"nan", "inf", "minusInf", "huge", "hugeNegative"}) {
        EXPECT_EQ(FirebaseManager::GetFloatValueRemoteConfig(key, -1), -1) << key;
    }
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueRemoteConfig("largest", -1), 3.4e38f);
    EXPECT_EQ(FirebaseManager::GetFloatValueRemoteConfig("tiny", -1), 0.0f);
}

TEST_F(FirebaseManagerTest, ReadsFallBackOnlyWhenTheValueCannotBeRead) {
    platform->SetDefaults({{"fromDefault", int64_t{9}}});
    platform->fetched = {
        {"int", "42"}, {"float", "2.5"}, {"word", "abc"}, {"flag", "true"}, {"big", "4294967297"}};
    platform->Activate();

    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("int", -1), 42);
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("fromDefault", -1), 9);
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("word", -1), -1);
    // An integer read does not cut "2.5" down to 2; text that is not a whole number gives the
    // fallback.
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("float", -1), -1);
    // 2^32 + 1 narrowed to 32 bits, as the platform's 64-bit value is.
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("big", -1), 1);
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueRemoteConfig("float", -1), 2.5f);
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueRemoteConfig("word", -1), -1);
    EXPECT_EQ(FirebaseManager::GetStringValueRemoteConfig("word", "x"), "abc");
    EXPECT_TRUE(FirebaseManager::GetBoolValueRemoteConfig("flag", false));
    // Read with both fallbacks, so that the result can be told apart from a fixed false for
    // unreadable text.
    EXPECT_FALSE(FirebaseManager::GetBoolValueRemoteConfig("word", false));
    EXPECT_TRUE(FirebaseManager::GetBoolValueRemoteConfig("word", true));

    // A key with no value at all is the platform's static value, not the fallback.
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("nowhere", -1), 0);
    EXPECT_FLOAT_EQ(FirebaseManager::GetFloatValueRemoteConfig("nowhere", -1), 0);
    EXPECT_EQ(FirebaseManager::GetStringValueRemoteConfig("nowhere", "x"), "");
    EXPECT_FALSE(FirebaseManager::GetBoolValueRemoteConfig("nowhere", true));

    // With no facade there is nothing to read.
    scene->DestroyImmediate(firebase->gameObject());
    // The same key gave 42 above. The static read needs a living facade, and without one the
    // fallback is returned instead of a crash.
    EXPECT_EQ(FirebaseManager::GetIntValueRemoteConfig("int", -1), -1);
}

// Each space or hyphen becomes one underscore and runs are not merged, so "--  " turns into four.
// Two different names can therefore end up the same, such as "a b" and "a-b". Length is not
// limited, and the bytes of accented letters pass unchanged.
TEST_F(FirebaseManagerTest, NamesLoseSpacesAndHyphensAndNothingElse) {
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("level up-now 3"), "level_up_now_3");
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName("Ünïcode--  x"), "Ünïcode____x");
    const std::string longName(120, 'a');
    EXPECT_EQ(FirebaseManager::ValidateFirebaseName(longName), longName);
}

TEST_F(FirebaseManagerTest, AMapBecomesParametersInItsOrderWithItsKinds) {
    // Eight entries give seven parameters, because the empty value is dropped. A 32-bit integer is
    // sent as text while a 64-bit one stays a number, floats widen to double, and booleans become
    // the words True and False.
    const EventMap map = {
        {"small number", int32_t{7}},
        {"big-number", int64_t{7}},
        {"ratio", 0.5f},
        {"exact", 0.25},
        {"skipped", std::monostate{}},
        {"word", std::string("hi")},
        {"flag", true},
        {"off", false},
    };
    FirebaseManager::LogEvent("level end", &map);
    ASSERT_EQ(platform->events.size(), 1u);
    const auto& e = platform->events[0];
    EXPECT_EQ(e.name, "level_end");
    ASSERT_EQ(e.parameters.size(), 7u);
    using V = decltype(EventParameter::value);
    // The expected values use the parameter's own variant type, so the comparison checks the kind
    // as well as the value: the text "7" does not equal the integer 7.
    const std::pair<std::string, V> expected[] = {
        {"small_number", std::string("7")},
        {"big_number", int64_t{7}},
        {"ratio", 0.5},
        {"exact", 0.25},
        {"word", std::string("hi")},
        {"flag", std::string("True")},
        {"off", std::string("False")},
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(e.parameters[i].name, expected[i].first);
        EXPECT_EQ(e.parameters[i].value, expected[i].second) << expected[i].first;
    }

    const EventMap empty;
    FirebaseManager::LogEvent("no params", &empty);
    // The cast selects the map overload, since a bare nullptr does not say which kind of argument
    // is meant. A null map sends the event without parameters, just as an empty one does.
    FirebaseManager::LogEvent("null map", static_cast<const EventMap*>(nullptr));
    ASSERT_EQ(platform->events.size(), 3u);
    EXPECT_EQ(platform->events[1].name, "no_params");
    EXPECT_THAT(platform->events[1].parameters, IsEmpty());
    EXPECT_THAT(platform->events[2].parameters, IsEmpty());
}

TEST_F(FirebaseManagerTest, AnEntryThatCannotBeConvertedIsAWrongCastAndLeftOut) {
    LogCapture log;
    const EventMap map = {
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"kept", int64_t{3}},
        {"inf", std::numeric_limits<float>::infinity()},
    };
    FirebaseManager::LogEvent("odd values", &map);
    ASSERT_EQ(platform->events.size(), 1u);
    ASSERT_EQ(platform->events[0].parameters.size(), 1u);
    EXPECT_EQ(platform->events[0].parameters[0].name, "kept");
    // One error for each of the two entries that are not finite. The entry between them is still
    // sent, so a bad value costs only itself and not the event.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Wrong cast must fix! Error : "));
}

TEST_F(FirebaseManagerTest, ARefusedEventIsLoggedAndTheGameGoesOn) {
    LogCapture log;
    platform->refuseEvents = true;
    EXPECT_NO_THROW(FirebaseManager::LogEvent("plain"));
    // The span only points at p, so p has to live until the call returns. Both overloads are tried
    // because each must keep the platform's refusal from reaching the game.
    const EventParameter p{"a", int64_t{1}};
    EXPECT_NO_THROW(FirebaseManager::LogEvent("array", std::span(&p, 1)));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("scripted refusal"));
}

TEST_F(FirebaseManagerTest, AUserPropertyNeedsBothKeyAndValue) {
    LogCapture log;
    // A missing half is an absent optional. Each incomplete pair logs one error and never reaches
    // the platform.
    FirebaseManager::SetUserProperty({std::nullopt, "gold"});
    FirebaseManager::SetUserProperty({"tier", std::nullopt});
    EXPECT_THAT(platform->userProperties, IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    FirebaseManager::SetUserProperty({"tier", "gold"});
    EXPECT_THAT(platform->userProperties,
                ElementsAre(std::pair<std::string, std::string>("tier", "gold")));
}

TEST_F(FirebaseManagerTest, DisplayAllKeysListsActiveThenDefaultKeys) {
    platform->SetDefaults({{"d", std::string("x")}, {"shared", int64_t{1}}});
    platform->fetched = {{"shared", "2"}, {"fetched", "3"}};
    platform->Activate();
    LogCapture log;
    firebase->DisplayAllKeys();
    // "shared" has both a fetched and a default value but is listed once, among the active keys.
    // Those come in alphabetical order although the test supplies "shared" first, and "d" follows
    // as the only key left with just a default.
    EXPECT_THAT(log.Lines(),
                ElementsAre(::testing::HasSubstr("RemoteConfig Current Keys:"),
                            ::testing::HasSubstr("Key: fetched"),
                            ::testing::HasSubstr("Key: shared"), ::testing::HasSubstr("Key: d")));
}

}  // namespace
}  // namespace hb::test
