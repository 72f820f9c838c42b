#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "services/ads/ad_service.h"
#include "services/ads/banner_adapter.h"
#include "services/ads/interstitial_adapter.h"
#include "services/ads/rewarded_video_adapter.h"
#include "services/ads/while_alive.h"

namespace hb {

// The game's one way to advertisements: rewarded videos that pay through a success
// callback, interstitials between matches, and the banner. Everything is static and runs
// on the main thread.
//
// Rewarded callbacks: the success callback runs when the reward is granted; the failure
// callback when no video is available (inside Video_Show, before it returns) or when the
// show fails; neither when the video is closed early. The plain form is for callbacks that
// own what they touch; a scene's component passes itself and two of its members instead,
// since the ads outlive scene loads and a video may pay after its screen is gone.
class AdManager : public SingletonMono<AdManager> {
public:
    // Remote-configuration values of the same keys, stored when a fetch completes.
    static inline float delay_show_int_after_int = 0;
    static inline float delay_show_int_after_rv = 0;
    // Real time since start-up of the last interstitial shown and the last reward granted.
    static inline float time_show_int = -99;
    static inline float time_show_rv = -99;

    // Set in the scene.
    Handle<InterstitialAdapter> interstitialScript;
    Handle<RewardedVideoAdapter> rewardedVideoScript;
    Handle<BannerAdapter> bannerScript;
    Handle<AdService> adService;
    // The ad service's application key: eight lower-case hexadecimal digits, from the
    // settings.
    std::string appKey;
    // Scaled seconds from start-up to the banner.
    float bannerDelay = 3;
    // The player's isPlayAds flag (the progress record lives above this layer); none reads
    // as true.
    std::function<bool()> isPlayAds;
    // Reads a float from the remote configuration, with a fallback; none, or one that
    // throws, gives the fallback.
    std::function<float(std::string_view key, float fallback)> getFloatValueRemoteConfig;

    static bool Video_IsReady();
    static void Video_Show(std::function<void()> cb_success, std::function<void()> cb_fail);
    // The two members run only while the receiver lives (see WhileAlive).
    template <class T>
    static void Video_Show(T& receiver, void (T::*cb_success)(), void (T::*cb_fail)()) {
        Video_Show(WhileAlive(receiver, cb_success), WhileAlive(receiver, cb_fail));
    }
    static bool Interstitial_IsReady();
    // Shows the loaded interstitial unless the player's record turns ads off.
    static void Interstitial_Show();
    static void Banner_Show();
    static void Banner_Hide();
    static void FetchRemoteConfig();

    // The app's pause notification, passed on to the service.
    void OnApplicationPause(bool isPaused);

protected:
    void Start() override;

private:
    Routine IShowBanner();
    float ReadRemoteFloat(std::string_view key) const;
};

}  // namespace hb
