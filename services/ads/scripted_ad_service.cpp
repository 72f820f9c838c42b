/*
 * Answers ad requests straight from the public fields a test has set. A load or show call bumps
 * its counter and posts the whole course of the ad in one go, with no timers and no overlay.
 * Listeners hear of it when the posted events are delivered, after the call has returned.
 */
#include "services/ads/scripted_ad_service.h"

namespace hb {

void ScriptedAdService::Init(std::string_view appKey, std::span<const AdUnit> units) {
    initKey = appKey;
    initUnits.assign(units.begin(), units.end());
}

void ScriptedAdService::LoadDemandOnlyRewardedVideo(std::string_view instanceId) {
    ++rewardedLoads;
    SetDemandOnlyId(instanceId);
}

void ScriptedAdService::ShowRewardedVideo() {
    ++rewardedShows;
    switch (outcome) {
        case AdOutcome::Reward:
            ++counts_.rewarded;
            Post(Event::VideoOpened);
            Post(Event::VideoEnded);
            Post(Event::VideoRewarded);
            Post(Event::VideoClosed);
            return;
        case AdOutcome::Close:
            // An early close posts no VideoEnded and leaves counts_.rewarded as it was.
            Post(Event::VideoOpened);
            Post(Event::VideoClosed);
            return;
        case AdOutcome::Fail:
            Post(Event::VideoShowFailed, {520, "scripted show failure"});
            return;
        case AdOutcome::None:
            Post(Event::VideoShowFailed, {509, "scripted: no fill"});
            return;
    }
}

void ScriptedAdService::ShowInterstitial() {
    ++interstitialShows;
    // A show doesn't clear the flag, so one setting answers any number of shows.
    if (!interstitialReady) {
        Post(Event::InterstitialShowFailed, {509, "scripted: no interstitial"});
        return;
    }
    ++counts_.interstitials;
    Post(Event::InterstitialOpened);
    Post(Event::InterstitialShowSucceeded);
    Post(Event::InterstitialClosed);
}

void ScriptedAdService::LoadBanner(BannerSize, BannerPosition) {
    ++bannerLoads;
    counts_.banner = true;
    Post(Event::BannerLoaded);
}

void ScriptedAdService::HideBanner() {
    ++bannerHides;
    counts_.banner = false;
}

}  // namespace hb
