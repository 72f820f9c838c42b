#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "services/ads/ad_service.h"

namespace hb {

// Asks the service for the banner and logs its events; the banner has no state of ours.
class BannerAdapter final : public Component {
public:
    // Set in the scene.
    Handle<AdService> adService;

    // A standard-size banner at the bottom of the screen.
    void Show();
    void Hide();

    void Start() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    AdSubscription subscription_;
};

}  // namespace hb
