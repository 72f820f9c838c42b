#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace hb {

// The attribution service as the game sees it: named events with string parameters.
class AttributionService : public Component {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual void SendEvent(std::string_view name, const Params& params) = 0;

protected:
    AttributionService() = default;
};

}  // namespace hb
