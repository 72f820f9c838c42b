/*
 * Plays the simulated ad service through the static AdManager calls the game uses and checks what
 * the player sees, which reward callback runs, and what the counters and attribution record. The
 * fixture builds the service with short durations, and the tests then step the scene's clock
 * instead of really waiting. Each wait sits just before or just after one of those durations, so
 * changing a number in Quick() means rechecking the waits that depend on it. The last test does
 * without the fixture and sets up its own scene, because it needs to pass its own key to Init.
 */
#include "services/ads/simulated_ad_service.h"

#include <gmock/gmock.h>

#include "ads_fixture.h"
#include "engine/alloc_counter.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_query.h"

namespace hb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The waits below are tuned to these values: 0.6 s outlasts either 0.5 s load, and the
// interstitial's 0.5 s skip time falls well inside its 1.5 s run.
AdSettings Quick() {
    AdSettings s;
    s.rewardedLoadSeconds = 0.5f;
    s.interstitialLoadSeconds = 0.5f;
    s.bannerLoadSeconds = 0.25f;
    s.rewardedSeconds = 2;
    s.interstitialSeconds = 1.5f;
    s.interstitialSkipSeconds = 0.5f;
    s.closeEarlySeconds = 0.5f;
    return s;
}

class SimulatedAdsTest : public AdsTest<SimulatedAdService> {
protected:
    SimulatedAdsTest() { Build(Quick()); }

    bool Shown(const char* name) {
        UiElementInfo info;
        return FindUiElement(name, info);
    }
    std::string TextOf(const char* name) {
        UiElementInfo info;
        return FindUiElement(name, info) ? info.text : "<none>";
    }
    // Waits out the first load and starts a video.
    void StartVideo(Pair& pair) {
        Seconds(0.6);
        ASSERT_TRUE(AdManager::Video_IsReady());
        AdManager::Video_Show(pair.Success(), pair.Fail());
        ASSERT_TRUE(service->IsShowingVideo());
    }
};

TEST_F(SimulatedAdsTest, AVideoPaysOnlyAtTheEndOfItsCountdownEvenWithTheGamePaused) {
    EXPECT_FALSE(AdManager::Video_IsReady());  // loading takes a moment
    // The callbacks count into the pair, so it has to stay in scope for as long as the video may
    // still answer.
    Pair pair;
    StartVideo(pair);
    EXPECT_TRUE(Shown("adVideo"));
    EXPECT_EQ(TextOf("adCountdown"), "Reward in 2s");
    EXPECT_FALSE(AdManager::Video_IsReady());  // the loaded one is playing

    Time::SetTimeScale(0);  // the countdown is real time
    // After 1.1 s of 2 s there is 0.9 s left and the label says 1, so the remaining time is
    // rounded up.
    Seconds(1.1);
    EXPECT_EQ(TextOf("adCountdown"), "Reward in 1s");
    // This brings the total to 1.9 s, still short of the 2 s that earn the reward; the next 0.2 s
    // crosses it.
    Seconds(0.8);
    EXPECT_EQ(pair.success, 0);
    Seconds(0.2);
    EXPECT_EQ(pair.success, 1);
    EXPECT_EQ(pair.fail, 0);
    EXPECT_FALSE(Shown("adVideo"));
    EXPECT_EQ(service->Counts().rewarded, 1);
    EXPECT_THAT(attribution->Names(), ElementsAre("show_ir_rewarded_ads"));

    // The next video loads by itself.
    Seconds(0.6);
    EXPECT_TRUE(AdManager::Video_IsReady());
}

TEST_F(SimulatedAdsTest, AVideoClosedEarlyGrantsNothing) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        bool pressClose;
    };
    // The first case keeps the rewarding outcome and presses the button; in the second the
    // simulated outcome closes the video with no press.
    const Case cases[] = {{"the player presses close", AdOutcome::Reward, true},
                          {"`ads close`", AdOutcome::Close, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetOutcome(c.outcome);
        Pair pair;
        StartVideo(pair);
        // At 0.4 s the 0.5 s early close has not come yet. The 0.2 s after the press takes the
        // second case past it, to 0.6 s.
        Seconds(0.4);
        if (c.pressClose) {
            UiElementInfo close;
            ASSERT_TRUE(FindUiElement("adCloseButton", close));
            EXPECT_TRUE(close.interactable);
            close.element->gameObject().GetComponent<Button>()->Click();
        }
        Seconds(0.2);
        EXPECT_FALSE(Shown("adVideo"));
        // Longer than the whole 2 s video, so a countdown still running behind the closed screen
        // would show up as a late reward. Neither half may run, not even the failure one.
        Seconds(3);
        EXPECT_EQ(pair.success + pair.fail, 0);
        EXPECT_EQ(service->Counts().rewarded, 0);
        EXPECT_THAT(attribution->Names(), IsEmpty());
    }
}

TEST_F(SimulatedAdsTest, NoFillAndFailedShowsRunTheFailureHalf) {
    service->SetOutcome(AdOutcome::None);
    // Ten times the load time, so a video that is merely slow cannot pass for one that never
    // fills.
    Seconds(5);
    EXPECT_FALSE(AdManager::Video_IsReady());
    Pair none;
    // With nothing loaded the failure half runs inside this call, before any frame.
    AdManager::Video_Show(none.Success(), none.Fail());
    EXPECT_EQ(none.fail, 1);

    service->SetOutcome(AdOutcome::Fail);
    // Leaving the no-fill outcome is enough for a video to arrive; the test makes no load request
    // of its own.
    Seconds(0.6);
    ASSERT_TRUE(AdManager::Video_IsReady());
    Pair failed;
    AdManager::Video_Show(failed.Success(), failed.Fail());
    EXPECT_EQ(failed.fail, 0);  // the show-failed event comes between frames
    Frames(1);
    EXPECT_FALSE(Shown("adVideo"));
    EXPECT_EQ(failed.fail, 1);
    EXPECT_EQ(failed.success, 0);
}

TEST_F(SimulatedAdsTest, AnInterstitialCanBeSkippedAfterAMomentAndClosesByItself) {
    EXPECT_FALSE(AdManager::Interstitial_IsReady());
    Seconds(0.6);
    AdManager::Interstitial_Show();
    ASSERT_TRUE(Shown("adInterstitial"));
    UiElementInfo close;
    ASSERT_TRUE(FindUiElement("adInterstitialClose", close));
    EXPECT_FALSE(close.interactable);
    Seconds(0.6);
    // Looked up again because the earlier result describes the button as it was before the skip
    // time had passed.
    ASSERT_TRUE(FindUiElement("adInterstitialClose", close));
    EXPECT_TRUE(close.interactable);
    EXPECT_THAT(attribution->Names(), ElementsAre("show_ir_interstitial_ads"));
    // Now 1.6 s on screen, past the 1.5 s run, and nobody pressed close.
    Seconds(1);
    EXPECT_FALSE(Shown("adInterstitial"));
    EXPECT_EQ(service->Counts().interstitials, 1);
    // Shown means spent: the next one waits for a load request.
    EXPECT_FALSE(service->IsInterstitialReady());
}

TEST_F(SimulatedAdsTest, TheBannerStripAppearsOnceLoadedAfterTheStartDelay) {
    // The start delay and the 0.25 s banner load together must end between 3.0 and 3.3 s.
    Seconds(3);
    EXPECT_FALSE(Shown("adBanner"));
    Seconds(0.3);
    EXPECT_TRUE(Shown("adBanner"));
    EXPECT_TRUE(service->Counts().banner);
    // The strip is decoration: the game under it still gets the presses.
    UiElementInfo banner;
    ASSERT_TRUE(FindUiElement("adBanner", banner));
    EXPECT_FALSE(EventSystem::IsPointerOverUIObject(banner.center));
}

TEST_F(SimulatedAdsTest, APausedApplicationHoldsTheVideo) {
    Pair pair;
    StartVideo(pair);
    ads->OnApplicationPause(true);
    // More than twice the video's length, so the reward would have come by now if paused time
    // counted.
    Seconds(5);
    EXPECT_TRUE(Shown("adVideo"));
    EXPECT_EQ(pair.success, 0);
    ads->OnApplicationPause(false);
    // The pause began as soon as the video started, so nearly the full 2 s is still to run after
    // resuming.
    Seconds(2.1);
    EXPECT_EQ(pair.success, 1);
}

TEST_F(SimulatedAdsTest, AVideoOnScreenAllocatesNothingPerFrame) {
    Pair pair;
    StartVideo(pair);
    // These frames take whatever opening the video allocates, so that the counter sees only the
    // steady state.
    Frames(2);
    AllocationCounter counter;
    Frames(30);  // the countdown label changes within this stretch
    EXPECT_EQ(counter.Count(), 0);
}

TEST(SimulatedAdServiceKey, AMalformedApplicationKeyLoadsNothing) {
    Time::Reset();
    Scene scene;
    LogCapture log;
    SimulatedAdService& service =
        Canvas::Create("AdService").gameObject().AddComponent<SimulatedAdService>();
    service.settings = Quick();
    // Both kinds are asked for, so neither can be absent just because it was not requested.
    const AdUnit units[] = {AdUnit::RewardedVideo, AdUnit::Banner};
    service.Init("ABCDEF12", units);
    EXPECT_TRUE(log.Contains("appKey"));
    // 120 ticks of 1/60 s make 2 s, four times the rewarded load time.
    for (int i = 0; i < 120; ++i) scene.Tick(1.0 / 60);
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    service.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    // One second, again four times the load time, this time the banner's.
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60);
    EXPECT_FALSE(service.Counts().banner);
}

}  // namespace
}  // namespace hb::test
