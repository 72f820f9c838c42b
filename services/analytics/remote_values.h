#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/analytics_platform.h"

namespace hb {

// The values a read can see: the active (fetched and activated) ones over the defaults.
// Not locked; its owner guards it.
class RemoteValues {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    Map active;
    RemoteDefaults defaults;

    ConfigValue Get(std::string_view key) const;
    // Active keys in order, then the defaults that no active value hides, in theirs.
    std::vector<std::string> Keys() const;
};

}  // namespace hb
