#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "services/ads/ad_service.h"
#include "services/attribution/attribution_service.h"

namespace hb {

// Listens to the service's interstitial events and reports shown interstitials to
// attribution. Its polling is the only thing that asks for interstitials to load.
class InterstitialAdapter final : public Component {
public:
    static constexpr std::string_view kDemandOnlyInstanceId = "0";
    static constexpr uint64_t kPollFrames = 300;

    // Set in the scene.
    Handle<AdService> adService;
    Handle<AttributionService> attribution;

    // True when one is loaded; otherwise asks for one to load and returns false.
    bool IsReady();
    // Shows the loaded interstitial; with none loaded it only logs (the next poll loads).
    void Show();

    void Start() override;
    void Update() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    void OnShowSucceeded();

    AdSubscription subscription_;
};

}  // namespace hb
