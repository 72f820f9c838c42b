#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "services/ads/ad_service.h"
#include "services/attribution/attribution_service.h"

namespace hb {

// Listens to the service's rewarded-video events, keeps the one pending pair of reward
// callbacks, and reports granted rewards to attribution.
//
// At most one pair is pending: Show replaces it, and every path that runs one of the two
// callbacks clears both first, so a callback that shows another video keeps its new pair.
class RewardedVideoAdapter final : public Component {
public:
    static constexpr std::string_view kDemandOnlyInstanceId = "0";
    // Availability is checked on frames whose number is a multiple of this.
    static constexpr uint64_t kPollFrames = 300;

    // Set in the scene.
    Handle<AdService> adService;
    Handle<AttributionService> attribution;

    std::function<void()> callback_success;
    std::function<void()> callback_fail;

    // True when a video is available; otherwise asks for one to load and returns false.
    bool IsReady();
    void Show(std::function<void()> cbSuccess, std::function<void()> cbFail);

    void Start() override;
    void Update() override;
    void OnDestroy() override { subscription_.Cancel(); }

private:
    void OnRewarded();
    void OnShowFailed(AdError error);
    // Clears the pair, then runs its failure half.
    void RunFailure();

    AdSubscription subscription_;
};

}  // namespace hb
