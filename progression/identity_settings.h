#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace hb {

// The identity settings of the build, read from assets/identity.json: where the country
// look-up goes and how long and how much it may take, the opponent flag weights, and the
// flags in order (the first six are the favoured opponent flags).
struct IdentitySettings {
    // "http://host[:port]" or "https://host[:port]"; empty leaves the look-up off.
    std::string geoHost;
    float lookupTimeoutSeconds = 4;
    int maxAnswerBytes = 16384;
    std::array<int, 7> chances{30, 25, 9, 9, 9, 8, 10};
    std::vector<std::string> flags;
};
HB_RECORD(IdentitySettings, geoHost, lookupTimeoutSeconds, maxAnswerBytes, chances, flags)

inline constexpr const char* kIdentitySettingsResource = "identity.json";

// Reads the settings resource over the defaults; a missing file or a value out of range is
// logged and leaves the default in place. A host that is not a bare http(s) origin is
// refused, so the setting can only ever name a server, never a path or a file.
IdentitySettings LoadIdentitySettings();

// Whether a host setting is a bare origin: scheme, a host of letters, digits, dots and
// dashes, and an optional port.
bool IsValidGeoHost(const std::string& host);

}  // namespace hb
