#pragma once

#include "services/ads/ad_manager.h"
#include "services/ads/ad_settings.h"

namespace hb {

class AttributionService;
class Scene;

// Creates the object "AdManager" holding the facade and its three adapters, all wired to
// the given service and attribution (which the caller has put in the scene). The facade
// starts the service before its first frame.
AdManager& BuildAdvertising(Scene& scene, AdService& service, AttributionService& attribution,
                            const AdSettings& settings);

}  // namespace hb
