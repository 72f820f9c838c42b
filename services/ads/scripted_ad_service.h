#pragma once

#include <string>
#include <vector>

#include "services/ads/ad_service.h"

namespace hb {

// An ad service for tests: it records what the game asks of it and answers as the test
// says. Showing a rewarded video posts the events of `outcome`; a test may also raise any
// event itself, in any order. Posted events arrive at the next frame (or DeliverPending).
class ScriptedAdService final : public AdService {
public:
    using AdService::Event;

    // The answers.
    AdOutcome outcome = AdOutcome::Reward;
    bool rewardedAvailable = true;  // `outcome` None also reads as unavailable
    bool interstitialReady = true;

    // What was asked.
    int rewardedLoads = 0;
    int rewardedShows = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int bannerLoads = 0;
    int bannerHides = 0;
    int validations = 0;
    bool clientSideCallbacks = false;
    std::string initKey;
    std::vector<AdUnit> initUnits;
    std::vector<bool> pauses;

    void Raise(Event event, AdError error = {}, bool flag = false) { Post(event, error, flag); }

    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks = enabled; }
    std::string AdvertiserId() const override { return "scripted-advertiser"; }
    void ValidateIntegration() override { ++validations; }
    void Init(std::string_view appKey, std::span<const AdUnit> units) override;

    bool IsRewardedVideoAvailable() const override {
        return rewardedAvailable && outcome != AdOutcome::None;
    }
    void LoadDemandOnlyRewardedVideo(std::string_view instanceId) override;
    void ShowRewardedVideo() override;

    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void ShowInterstitial() override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;

    void OnApplicationPause(bool isPaused) override { pauses.push_back(isPaused); }

    AdCounts Counts() const override { return counts_; }

private:
    AdCounts counts_;
};

}  // namespace hb
