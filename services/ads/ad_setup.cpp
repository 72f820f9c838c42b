/*
 * Puts the three adapters and the manager on one scene object and connects them by handles. The
 * adapters come first because the manager's handles refer to them. Of the settings, only the app
 * key and the banner delay are passed on here.
 */
#include "services/ads/ad_setup.h"

#include "engine/scene.h"
#include "services/attribution/attribution_service.h"

namespace hb {

AdManager& BuildAdvertising(Scene& scene, AdService& service, AttributionService& attribution,
                            const AdSettings& settings) {
    SceneObject& object = scene.CreateObject("AdManager");
    RewardedVideoAdapter& video = object.AddComponent<RewardedVideoAdapter>();
    // Has to be set before the adapter's Start, which adds no listeners when this handle is empty.
    video.adService = service;
    video.attribution = attribution;
    InterstitialAdapter& interstitial = object.AddComponent<InterstitialAdapter>();
    interstitial.adService = service;
    interstitial.attribution = attribution;
    BannerAdapter& banner = object.AddComponent<BannerAdapter>();
    banner.adService = service;

    AdManager& manager = object.AddComponent<AdManager>();
    manager.rewardedVideoScript = video;
    manager.interstitialScript = interstitial;
    manager.bannerScript = banner;
    manager.adService = service;
    manager.appKey = settings.appKey;
    manager.bannerDelay = settings.bannerDelaySeconds;
    return manager;
}

}  // namespace hb
