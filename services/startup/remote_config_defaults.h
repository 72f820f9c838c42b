#pragma once

#include <string_view>

#include "services/analytics/analytics_platform.h"

namespace hb {

inline constexpr const char* kRemoteDefaultsResource = "remote_defaults.json";

// The remote-configuration defaults installed at start-up: one JSON object whose values
// keep their JSON kind (a whole number is an integer, one with a point a double), in the
// document's order. A value that is neither text, number nor bool is skipped with a warning.
RemoteDefaults ParseRemoteDefaults(std::string_view text);
// The defaults resource; none (with a warning) when it is missing or not an object.
RemoteDefaults LoadRemoteDefaults();

}  // namespace hb
