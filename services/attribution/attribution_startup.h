#pragma once

#include <string>

#include "engine/handle.h"
#include "services/attribution/attribution_service.h"

namespace hb {

// Starts the attribution service before the first frame: debug mode, the developer key,
// itself as the listener when conversion data is wanted, then the start. What the network
// answers is only logged. It lives on the service's own object, so the listener the
// service holds goes when the service goes.
class AttributionStartup : public Component, public AttributionListener {
public:
    Handle<AttributionService> service;
    // From the settings document, never written in the code or logged.
    std::string devKey;
    std::string appID;  // the iOS store id; the desktop game has no use for it
    bool isDebug = false;
    bool getConversionData = false;

    void Start() override;

    void OnConversionDataSuccess(std::string_view conversionData) override;
    void OnConversionDataFail(std::string_view error) override;
    void OnAppOpenAttribution(std::string_view attributionData) override;
    void OnAppOpenAttributionFailure(std::string_view error) override;
};

}  // namespace hb
