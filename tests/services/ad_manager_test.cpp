/*
 * Puts the static ad calls through a scripted ad service and counts what came back: callbacks run,
 * loads and shows the service received, attribution events sent. The fixture builds the scene, the
 * service and the facade and runs one frame; a test then sets the service's answer, makes its call
 * and runs frames, since the answer to a show arrives in a later frame and not inside the call.
 * The show times and delays are static and outlive a scene, so the fixture's base resets them for
 * each test.
 */
#include "services/ads/ad_manager.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "ads_fixture.h"
#include "engine/log.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Event = ScriptedAdService::Event;

// The rewarded event goes out when the reward arrives, not when the video is shown: a video closed
// early sends none.
constexpr const char* kRewarded = "show_ir_rewarded_ads";
constexpr const char* kInterstitial = "show_ir_interstitial_ads";

class AdManagerTest : public AdsTest<ScriptedAdService> {
protected:
    // Builds with default settings and runs frame 1, so the service has already started when a
    // test body begins, and frame counts below go on from there.
    AdManagerTest() { Build(); }
};

TEST_F(AdManagerTest, StartsTheServiceThenShowsTheBannerThreeSecondsLater) {
    // Nothing is run first: the start-up calls were made during the frame the fixture ran.
    EXPECT_TRUE(service->clientSideCallbacks);
    EXPECT_EQ(service->validations, 1);
    EXPECT_EQ(service->initKey, AdSettings{}.appKey);
    EXPECT_THAT(service->initUnits, ElementsAre(AdUnit::RewardedVideo, AdUnit::Interstitial,
                                                AdUnit::Offerwall, AdUnit::Banner));
    // Scaled time: a paused game holds the banner back.
    Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(service->bannerLoads, 0);
    Time::SetTimeScale(1);
    // Seconds turns 2.9 into 174 frames and 0.2 into 12, so the two checks bracket the 180 frames
    // of a three second delay. The ten paused seconds before must have added nothing to it.
    Seconds(2.9);
    EXPECT_EQ(service->bannerLoads, 0);
    Seconds(0.2);
    EXPECT_EQ(service->bannerLoads, 1);
    // The delay fires once and does not repeat.
    Seconds(10);
    EXPECT_EQ(service->bannerLoads, 1);
}

// What one Video_Show leads to, for each answer of the service.
TEST_F(AdManagerTest, EachOutcomeRunsTheRightHalfOfThePair) {
    struct Case {
        const char* name;
        bool available;
        AdOutcome outcome;
        int success, fail;
        bool failsInsideShow;  // before Video_Show returns
        std::vector<std::string> attribution;
    };
    // A video closed early runs neither half, as its reward may still come. "No fill" differs from
    // "none available": the service says it has a video, then cannot show it. Both fail before
    // Video_Show returns, while a failed show fails a frame or so later.
    const Case cases[] = {
        {"completed", true, AdOutcome::Reward, 1, 0, false, {kRewarded}},
        {"closed early", true, AdOutcome::Close, 0, 0, false, {}},
        {"show failed", true, AdOutcome::Fail, 0, 1, false, {}},
        {"none available", false, AdOutcome::Reward, 0, 1, true, {}},
        {"no fill", true, AdOutcome::None, 0, 1, true, {}},
    };
    // One scene serves all cases, so the events and the show count are cleared for each. The pair
    // left pending by "closed early" is replaced by the next case's call, so it can't be run after
    // its storage is gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attribution->sent.clear();
        service->rewardedAvailable = c.available;
        service->outcome = c.outcome;
        Pair pair;
        AdManager::Video_Show(pair.Success(), pair.Fail());
        // Success may not run inside the call, even when a video is ready; a caller can finish its
        // own work first.
        EXPECT_EQ(pair.success, 0);
        EXPECT_EQ(pair.fail, c.failsInsideShow ? 1 : 0);
        Frames(2);
        EXPECT_EQ(pair.success, c.success);
        EXPECT_EQ(pair.fail, c.fail);
        EXPECT_EQ(attribution->Names(), c.attribution);
        // A show is counted only if the service really began one, which takes both an available
        // video and an outcome other than None.
        EXPECT_EQ(service->rewardedShows > 0, c.available && c.outcome != AdOutcome::None);
        service->rewardedShows = 0;
    }
}

TEST_F(AdManagerTest, OnlyTheLatestPairCanEverRun) {
    Pair first, second;
    AdManager::Video_Show(first.Success(), first.Fail());
    AdManager::Video_Show(second.Success(), second.Fail());
    Frames(1);
    // Both shows were rewarded; the first pair was replaced before either arrived.
    EXPECT_EQ(first.success + first.fail, 0);
    // The first reward to arrive pays whichever pair is held, which is the second one; the other
    // reward finds no pair left, so the count stays at 1.
    EXPECT_EQ(second.success, 1);
    EXPECT_EQ(second.fail, 0);
    // A reward is reported even when no callback was waiting for it.
    EXPECT_THAT(attribution->Names(), ElementsAre(kRewarded, kRewarded));
}

TEST_F(AdManagerTest, NoVideoDiscardsThePendingPairWithoutRunningIt) {
    // Closing early leaves the first pair pending, which is the state this test needs.
    service->outcome = AdOutcome::Close;
    Pair pending, next;
    AdManager::Video_Show(pending.Success(), pending.Fail());
    Frames(1);
    service->rewardedAvailable = false;
    AdManager::Video_Show(next.Success(), next.Fail());
    EXPECT_EQ(next.fail, 1);
    // This late reward would pay the first pair if the failed call had left it in place, or the
    // second if its failure had not spent it.
    service->Raise(Event::VideoRewarded);
    Frames(1);
    EXPECT_EQ(pending.success + pending.fail, 0);
    EXPECT_EQ(next.success, 0);
}

TEST_F(AdManagerTest, ARewardAfterTheCloseStillPaysThePendingPair) {
    service->outcome = AdOutcome::Close;
    Pair pair;
    AdManager::Video_Show(pair.Success(), pair.Fail());
    Frames(3);
    ASSERT_EQ(pair.success + pair.fail, 0);
    // The close leaves the time at the fixture's -99; only the reward stamps it. Code that spaces
    // ads by this time therefore counts from the last paid video.
    EXPECT_EQ(AdManager::time_show_rv, -99);
    service->Raise(Event::VideoRewarded);
    Frames(1);
    EXPECT_EQ(pair.success, 1);
    EXPECT_FLOAT_EQ(AdManager::time_show_rv, Time::realtimeSinceStartup());
    // The pair is spent: a second reward pays nothing more.
    service->Raise(Event::VideoRewarded);
    Frames(1);
    EXPECT_EQ(pair.success, 1);
}

// A reward screen that offers the next video from its success callback must keep the new
// pair: the old one is cleared before it runs, not after.
TEST_F(AdManagerTest, ACallbackThatShowsAnotherVideoKeepsItsNewPair) {
    Pair next;
    int firstPaid = 0;
    AdManager::Video_Show(
        [&] {
            ++firstPaid;
            AdManager::Video_Show(next.Success(), next.Fail());
        },
        nullptr);
    // The first reward runs the callback, which starts the second show within the same frame. That
    // show's own answer comes a frame later, so two shows are counted here but the next pair is
    // not yet paid.
    Frames(1);
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(service->rewardedShows, 2);
    Frames(1);
    EXPECT_EQ(next.success, 1);
    EXPECT_EQ(firstPaid, 1);
}

// A screen that asks for a video: its two members count into storage that outlives it.
class RewardReceiver final : public Component {
public:
    explicit RewardReceiver(Pair& pair) : pair_(pair) {}
    void Success() { ++pair_.success; }
    void Fail() { ++pair_.fail; }

private:
    Pair& pair_;
};

// The screen may be gone by the time the video ends (the ads outlive scene loads): its pair
// is spent without a call, and the reward is still reported. A live one is called as usual.
TEST_F(AdManagerTest, AReceiverIsCalledBackOnlyWhileItLives) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        bool destroyed;
        int success, fail;
        std::vector<std::string> attribution;
    };
    const Case cases[] = {
        {"rewarded, alive", AdOutcome::Reward, false, 1, 0, {kRewarded}},
        {"show failed, alive", AdOutcome::Fail, false, 0, 1, {}},
        {"rewarded, gone", AdOutcome::Reward, true, 0, 0, {kRewarded}},
        {"show failed, gone", AdOutcome::Fail, true, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attribution->sent.clear();
        service->outcome = c.outcome;
        Pair pair;
        RewardReceiver& screen = Make("Screen").AddComponent<RewardReceiver>(pair);
        // This overload takes the receiver and two of its members instead of free callbacks, which
        // lets the facade check that the receiver still exists before calling it.
        AdManager::Video_Show(screen, &RewardReceiver::Success, &RewardReceiver::Fail);
        // Destroyed after the show but before the answer. From here the reference to the screen is
        // dead, so the checks read only the pair.
        if (c.destroyed) scene->DestroyImmediate(screen.gameObject());
        Frames(2);
        EXPECT_EQ(pair.success, c.success);
        EXPECT_EQ(pair.fail, c.fail);
        EXPECT_EQ(attribution->Names(), c.attribution);
    }
    // With no video the failure runs inside the call, on the live receiver.
    service->rewardedAvailable = false;
    Pair pair;
    RewardReceiver& screen = Make("Screen").AddComponent<RewardReceiver>(pair);
    AdManager::Video_Show(screen, &RewardReceiver::Success, &RewardReceiver::Fail);
    EXPECT_EQ(pair.fail, 1);
}

TEST_F(AdManagerTest, EmptyCallbacksAreAllowed) {
    // A reward with no callback to run is still reported; the second call takes the failure path,
    // which must also cope with an empty callback and reports nothing.
    AdManager::Video_Show(nullptr, nullptr);
    Frames(1);
    service->rewardedAvailable = false;
    AdManager::Video_Show(nullptr, nullptr);
    EXPECT_THAT(attribution->Names(), ElementsAre(kRewarded));
}

TEST_F(AdManagerTest, ReadinessIsPolledOnEveryThreeHundredthFrame) {
    service->rewardedAvailable = false;
    service->interstitialReady = false;
    // The fixture has run frame 1, so 298 more end at frame 299, one short of the first poll.
    Frames(298);  // frame 299
    EXPECT_EQ(service->rewardedLoads, 0);
    EXPECT_EQ(service->interstitialLoads, 0);
    Frames(1);
    EXPECT_EQ(service->rewardedLoads, 1);
    EXPECT_EQ(service->interstitialLoads, 1);
    // Frames 301 to 899 hold one poll, at 600; the next frame is 900 and brings the third load.
    Frames(599);
    EXPECT_EQ(service->rewardedLoads, 2);
    Frames(1);
    EXPECT_EQ(service->rewardedLoads, 3);
    EXPECT_EQ(service->demandOnlyId(), "0");

    // Nothing is loaded while something is available.
    service->rewardedAvailable = true;
    service->interstitialReady = true;
    // Runs to frame 1500, past the polls at 1200 and 1500, and neither adds a load.
    Frames(600);
    EXPECT_EQ(service->rewardedLoads, 3);
    EXPECT_EQ(service->interstitialLoads, 3);
}

TEST_F(AdManagerTest, AFalseReadinessAnswerAsksForALoadEachTime) {
    EXPECT_TRUE(AdManager::Video_IsReady());
    EXPECT_TRUE(AdManager::Interstitial_IsReady());
    EXPECT_EQ(service->rewardedLoads + service->interstitialLoads, 0);
    service->rewardedAvailable = false;
    service->interstitialReady = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(AdManager::Video_IsReady());
        EXPECT_FALSE(AdManager::Interstitial_IsReady());
    }
    // Asking is not throttled: three false answers make three loads of each kind, without waiting
    // for the frame poll.
    EXPECT_EQ(service->rewardedLoads, 3);
    EXPECT_EQ(service->interstitialLoads, 3);
}

TEST_F(AdManagerTest, InterstitialsFollowThePlayersAdsFlagAndTheirReadiness) {
    struct Case {
        const char* name;
        bool playAds;
        bool ready;
        int shows;
        std::vector<std::string> attribution;
    };
    const Case cases[] = {
        {"ads on, one loaded", true, true, 1, {kInterstitial}},
        {"ads on, none loaded", true, false, 0, {}},
        {"ads off", false, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attribution->sent.clear();
        service->interstitialShows = service->interstitialLoads = 0;
        service->interstitialReady = c.ready;
        const bool playAds = c.playAds;
        // The flag is captured by value because the last function stays installed after the loop,
        // where it keeps ads off for the video and banner checks.
        ads->isPlayAds = [playAds] { return playAds; };
        AdManager::Interstitial_Show();
        Frames(1);
        EXPECT_EQ(service->interstitialShows, c.shows);
        // Showing never asks for a load; only the polling does.
        EXPECT_EQ(service->interstitialLoads, 0);
        EXPECT_EQ(attribution->Names(), c.attribution);
        EXPECT_EQ(AdManager::time_show_int > 0, c.shows > 0);
        // Puts the time back so that a stamp from one case can't pass for a stamp in the next.
        AdManager::time_show_int = -99;
    }
    // With ads off, rewarded videos and the banner work as usual.
    Pair pair;
    AdManager::Video_Show(pair.Success(), pair.Fail());
    AdManager::Banner_Show();
    Frames(1);
    EXPECT_EQ(pair.success, 1);
    EXPECT_TRUE(service->Counts().banner);
    AdManager::Banner_Hide();
    EXPECT_FALSE(service->Counts().banner);
}

TEST_F(AdManagerTest, ThePauseFlagIsLoggedAndPassedOn) {
    LogCapture log;
    // The handler is called directly, so no frames are needed and both flags must reach the
    // service in order.
    ads->OnApplicationPause(true);
    ads->OnApplicationPause(false);
    EXPECT_THAT(service->pauses, ElementsAre(true, false));
    EXPECT_TRUE(log.Contains("pause true"));
    EXPECT_TRUE(log.Contains("pause false"));
}

TEST_F(AdManagerTest, RemoteDelaysAreReadWithAFallbackOfZero) {
    struct Case {
        const char* name;
        std::function<float(std::string_view, float)> reader;
        float afterInt, afterRv;
    };
    // The reader answers 30 for the delay after an interstitial and 12.5 for any other key, so
    // swapped keys would show. An exception from the reader must not escape the fetch, and an
    // empty reader must not be called.
    const Case cases[] = {
        {"values",
         [](std::string_view key, float) {
             return key == "delay_show_int_after_int" ? 30.0f : 12.5f;
         },
         30.0f, 12.5f},
        {"throwing read",
         [](std::string_view, float) -> float { throw std::runtime_error("not activated"); }, 0.0f,
         0.0f},
        {"no remote configuration", nullptr, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from -1 so that a zero below proves the fetch wrote the fallback and did not just
        // leave the old value.
        AdManager::delay_show_int_after_int = AdManager::delay_show_int_after_rv = -1;
        ads->getFloatValueRemoteConfig = c.reader;
        AdManager::FetchRemoteConfig();
        EXPECT_EQ(AdManager::delay_show_int_after_int, c.afterInt);
        EXPECT_EQ(AdManager::delay_show_int_after_rv, c.afterRv);
    }
}

TEST_F(AdManagerTest, AnAdapterGoneBeforeItsServiceLeavesNoListener) {
    // Without this check the zeros below would also pass if the facade had never subscribed.
    ASSERT_GT(service->rewardedVideoEvents.rewarded.listenerCount(), 0);
    // Only the facade's object goes; the service sits on another object and can still raise
    // events.
    scene->DestroyImmediate(ads->gameObject());
    EXPECT_EQ(service->rewardedVideoEvents.rewarded.listenerCount(), 0);
    EXPECT_EQ(service->interstitialEvents.showSucceeded.listenerCount(), 0);
    EXPECT_EQ(service->bannerEvents.loaded.listenerCount(), 0);
    service->Raise(Event::VideoRewarded);
    Frames(1);  // nothing to call into
    EXPECT_THAT(attribution->Names(), IsEmpty());
}

// Uses a bare scene and not the fixture, so there is no facade to find. The static calls must
// still be usable: the video fails at once, readiness is false, and the interstitial call just
// returns.
TEST(AdManagerWithoutScene, FailsTheVideoAndSaysHowToAddTheFacade) {
    Scene scene;
    LogCapture log;
    Pair pair;
    AdManager::Video_Show(pair.Success(), pair.Fail());
    EXPECT_EQ(pair.fail, 1);
    EXPECT_FALSE(AdManager::Video_IsReady());
    AdManager::Interstitial_Show();
    EXPECT_TRUE(log.Contains("BuildAdvertising"));
}

}  // namespace
}  // namespace hb::test
