/*
 * Reads the identity settings over the built-in defaults and keeps only values that pass their
 * checks. A failed parse gives up the whole record, while afterwards each field is tested alone,
 * so one bad value costs only that field. A refused host is emptied, which turns the look-up off.
 */
#include "progression/identity_settings.h"

#include <cctype>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

// Both limits are themselves allowed. The warning texts below spell these numbers out and must
// change with them.
constexpr float kShortestTimeout = 0.5f, kLongestTimeout = 15.0f;
constexpr int kSmallestCap = 256, kLargestCap = 1 << 20;
constexpr int kChanceTotal = 100;

// Only logs; the caller has to put the default back.
void Refuse(const char* field, const char* rule) {
    Log::Warning(std::string(kIdentitySettingsResource) + ": \"" + field + "\" " + rule +
                 "; using the default");
}

// The flag draw takes a value below 100 and walks the running sum of the weights, so each
// weight is a share of 100. Each is checked on its own before any is added, and the sum is
// taken in a wide type, so no list of large weights can wrap round to a sum that passes.
bool ChancesAreValid(const std::array<int, 7>& chances) {
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] < 0 || chances[i] > kChanceTotal) {
            const std::string field = "chances[" + std::to_string(i) + "]";
            Refuse(field.c_str(), "must be between 0 and 100");
            return false;
        }
    }
    const long long sum = std::accumulate(chances.begin(), chances.end(), 0LL);
    if (sum != kChanceTotal) {
        Refuse("chances", ("must sum to 100, not " + std::to_string(sum)).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool IsValidGeoHost(const std::string& host) {
    size_t start = 0;
    if (host.rfind("http://", 0) == 0) {
        start = 7;
    } else if (host.rfind("https://", 0) == 0) {
        start = 8;
    } else {
        return false;
    }
    const size_t colon = host.find(':', start);
    const size_t end = colon == std::string::npos ? host.size() : colon;
    if (end == start) return false;
    for (size_t i = start; i < end; ++i) {
        const char c = host[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    }
    if (colon == std::string::npos) return true;
    const std::string port = host.substr(colon + 1);
    // Five digits at most, so that std::stoi below cannot overflow; 99999 still converts and is
    // then refused by the range.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

IdentitySettings LoadIdentitySettings() {
    IdentitySettings settings;
    std::optional<std::string> text = Resources::LoadText(kIdentitySettingsResource);
    if (!text) return settings;
    // Returns fresh defaults rather than settings, which a failed read may have partly filled.
    if (!ReadSettingsRecord(kIdentitySettingsResource, *text, settings)) return {};
    const IdentitySettings defaults;
    // An empty host is the off switch and not an error, so it passes without a warning.
    if (!settings.geoHost.empty() && !IsValidGeoHost(settings.geoHost)) {
        Refuse("geoHost", "must be http(s)://host[:port] with nothing after it");
        settings.geoHost.clear();
    }
    // NaN compares false with both limits and would slip through them, hence the separate test.
    if (!std::isfinite(settings.lookupTimeoutSeconds) ||
        settings.lookupTimeoutSeconds < kShortestTimeout ||
        settings.lookupTimeoutSeconds > kLongestTimeout) {
        Refuse("lookupTimeoutSeconds", "must be between 0.5 and 15");
        settings.lookupTimeoutSeconds = defaults.lookupTimeoutSeconds;
    }
    if (settings.maxAnswerBytes < kSmallestCap || settings.maxAnswerBytes > kLargestCap) {
        Refuse("maxAnswerBytes", "must be between 256 and 1048576");
        settings.maxAnswerBytes = defaults.maxAnswerBytes;
    }
    // Replaced as a whole, because the weights only make sense as a set that sums to 100.
    if (!ChancesAreValid(settings.chances)) settings.chances = defaults.chances;
    return settings;
}

}  // namespace hb
