#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace hb {

// Who hears what the attribution network learnt about the install: its conversion data
// and app-open attributions, or why there are none.
class AttributionListener {
public:
    virtual void OnConversionDataSuccess(std::string_view conversionData) = 0;
    virtual void OnConversionDataFail(std::string_view error) = 0;
    virtual void OnAppOpenAttribution(std::string_view attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(std::string_view error) = 0;

protected:
    ~AttributionListener() = default;
};

// The attribution service as the game sees it: started once with the studio's developer
// key, then named events with string parameters.
class AttributionService : public Component {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual void SetIsDebug(bool isDebug) = 0;
    // The listener, when given, must outlive the service or be taken back by a later Init.
    virtual void Init(std::string_view devKey, AttributionListener* listener) = 0;
    virtual void StartSDK() = 0;
    virtual void SendEvent(std::string_view name, const Params& params) = 0;

protected:
    AttributionService() = default;
};

}  // namespace hb
