#pragma once

#include <string>

#include "services/ads/ad_overlay.h"
#include "services/ads/ad_service.h"
#include "services/ads/ad_settings.h"

namespace hb {

// The ad service of the desktop game. Nothing leaves the machine: ads are placeholders
// drawn on the canvas this component sits on.
//
// - A rewarded video is a full-screen card with a countdown and a close button. Closing
//   it before the end grants nothing; reaching the end grants the reward and closes it.
// - An interstitial is a shorter full-screen card; its close button works after a short
//   wait, and it closes by itself at the end.
// - The banner is a strip along the bottom of the screen.
// - Each kind takes a moment to load. A rewarded video reloads by itself after each show;
//   an interstitial loads only when asked.
//
// Ads play in real time, so they run on while the game's time scale is 0, and stop while
// the application is paused. Events are posted and delivered from Update.
class SimulatedAdService final : public AdService {
public:
    // Timings; set in the scene from the settings file.
    AdSettings settings;

    void SetOutcome(AdOutcome outcome);
    AdOutcome outcome() const { return outcome_; }
    bool IsShowingVideo() const { return showing_ == Showing::Video; }
    bool IsShowingInterstitial() const { return showing_ == Showing::Interstitial; }

    void SetClientSideCallbacks(bool enabled) override { clientSideCallbacks_ = enabled; }
    std::string AdvertiserId() const override;
    void ValidateIntegration() override;
    void Init(std::string_view appKey, std::span<const AdUnit> units) override;

    bool IsRewardedVideoAvailable() const override;
    void LoadDemandOnlyRewardedVideo(std::string_view instanceId) override;
    void ShowRewardedVideo() override;

    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;

    void OnApplicationPause(bool isPaused) override { paused_ = isPaused; }

    AdCounts Counts() const override { return counts_; }

    void Awake() override;
    void Update() override;

private:
    enum class Load { Idle, Loading, Ready };
    enum class Showing { None, Video, Interstitial };
    struct Slot {
        Load state = Load::Idle;
        float timer = 0;  // seconds left of a load under way
    };

    void StartLoad(Slot& slot, float seconds);
    void StepLoads(float dt);
    void StepVideo(float dt);
    void StepInterstitial(float dt);
    void StepBanner(float dt);
    void FinishVideo(bool rewarded);
    void FinishInterstitial();
    void CloseVideoEarly();
    // Writes "<prefix> Ns" into the label when the whole second shown changes.
    static void ShowSeconds(Text& label, const char* prefix, float secondsLeft, int& shown);

    AdOverlay overlay_;
    AdOutcome outcome_ = AdOutcome::Reward;
    Slot video_, interstitial_;
    Showing showing_ = Showing::None;
    float shownFor_ = 0;  // real seconds the current ad has been on screen
    int secondsShown_ = -1;
    float bannerTimer_ = 0;
    bool bannerLoading_ = false;
    bool initialised_ = false;
    bool clientSideCallbacks_ = false;
    bool paused_ = false;
    AdCounts counts_;
};

}  // namespace hb
