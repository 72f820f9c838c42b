/*
 * Forwards static ad calls to the adapters held by the scene's manager, so callers need no
 * reference to it. A call that finds no manager or adapter ends quietly: readiness is false, a
 * rewarded show reports failure, and the rest do nothing. Start prepares the service and then
 * schedules the first banner.
 */
#include "services/ads/ad_manager.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"
#include "services/development.h"

namespace hb {
namespace {

constexpr std::array kUnits = {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Offerwall,
                               AdUnit::Banner};

// A scene without the facade is a wiring mistake; say how to fix it, and behave as if no
// ad were available.
AdManager* Facade() {
    AdManager* manager = AdManager::Instance();
    if (manager == nullptr) {
        Log::Error(
            "AdManager: there is no AdManager in the scene; build one with "
            "BuildAdvertising (services/ads/ad_setup.h)");
    }
    return manager;
}

}  // namespace

bool AdManager::Video_IsReady() {
    AdManager* m = Facade();
    RewardedVideoAdapter* video = m ? m->rewardedVideoScript.Get() : nullptr;
    return video != nullptr && video->IsReady();
}

void AdManager::Video_Show(std::function<void()> cb_success, std::function<void()> cb_fail) {
    AdManager* m = Facade();
    if (RewardedVideoAdapter* video = m ? m->rewardedVideoScript.Get() : nullptr) {
        video->Show(std::move(cb_success), std::move(cb_fail));
        return;
    }
    // Reached without a manager or an adapter. The callbacks are moved only in the branch that
    // returns, so cb_fail is still whole here; an empty one is allowed.
    if (cb_fail) cb_fail();
}

bool AdManager::Interstitial_IsReady() {
    AdManager* m = Facade();
    InterstitialAdapter* interstitial = m ? m->interstitialScript.Get() : nullptr;
    return interstitial != nullptr && interstitial->IsReady();
}

void AdManager::Interstitial_Show() {
    AdManager* m = Facade();
    // An unset isPlayAds lets the ad through. Interstitial_IsReady does not consult the flag, so
    // it can answer true while this call shows nothing.
    if (m == nullptr || (m->isPlayAds && !m->isPlayAds())) return;
    if (InterstitialAdapter* interstitial = m->interstitialScript.Get()) interstitial->Show();
}

void AdManager::Banner_Show() {
    AdManager* m = Facade();
    if (BannerAdapter* banner = m ? m->bannerScript.Get() : nullptr) banner->Show();
}

void AdManager::Banner_Hide() {
    AdManager* m = Facade();
    if (BannerAdapter* banner = m ? m->bannerScript.Get() : nullptr) banner->Hide();
}

void AdManager::FetchRemoteConfig() {
    AdManager* m = Facade();
    if (m == nullptr) return;
    // Each key is read separately, so one unreadable value becomes 0 without disturbing the other.
    delay_show_int_after_int = m->ReadRemoteFloat("delay_show_int_after_int");
    delay_show_int_after_rv = m->ReadRemoteFloat("delay_show_int_after_rv");
}

float AdManager::ReadRemoteFloat(std::string_view key) const {
    constexpr float kFallback = 0;
    if (!getFloatValueRemoteConfig) return kFallback;
    try {
        return getFloatValueRemoteConfig(key, kFallback);
    } catch (const std::exception& e) {
        Development::Log(
            "AdManager: remote value '" + std::string(key) + "' unreadable: " + e.what(),
            LogType::Warning);
        return kFallback;
    }
}

void AdManager::OnApplicationPause(bool isPaused) {
    Development::Log(std::string("AdManager: application pause ") + (isPaused ? "true" : "false"));
    if (AdService* service = adService.Get()) service->OnApplicationPause(isPaused);
}

void AdManager::Start() {
    // Without a service nothing below runs, so the banner is not scheduled either.
    AdService* service = adService.Get();
    if (service == nullptr) {
        Log::Error("AdManager: no ad service is set; ads stay unavailable");
        return;
    }
    service->SetClientSideCallbacks(true);
    Development::Log("AdManager: advertiser id " + service->AdvertiserId());
    Development::Log("AdManager: engine huebrawl, C++ " + std::to_string(__cplusplus));
    service->ValidateIntegration();
    // The unit list is handed over once, here, before the banner routine starts.
    service->Init(appKey, kUnits);
    StartRoutine(IShowBanner());
}

Routine AdManager::IShowBanner() {
    co_await Seconds(bannerDelay);
    // The manager and adapter are looked up after the wait, so whatever is set by then is used.
    Banner_Show();
}

}  // namespace hb
