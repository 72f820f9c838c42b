#include "progression/identity_settings.h"

#include <cctype>
#include <cmath>
#include <numeric>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

constexpr float kShortestTimeout = 0.5f, kLongestTimeout = 15.0f;
constexpr int kSmallestCap = 256, kLargestCap = 1 << 20;

void Refuse(const char* field, const char* rule) {
    Log::Warning(std::string(kIdentitySettingsResource) + ": \"" + field + "\" " + rule +
                 "; using the default");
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
    if (!ReadSettingsRecord(kIdentitySettingsResource, *text, settings)) return {};
    const IdentitySettings defaults;
    if (!settings.geoHost.empty() && !IsValidGeoHost(settings.geoHost)) {
        Refuse("geoHost", "must be http(s)://host[:port] with nothing after it");
        settings.geoHost.clear();
    }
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
    bool negative = false;
    for (int c : settings.chances) negative = negative || c < 0;
    if (negative || std::accumulate(settings.chances.begin(), settings.chances.end(), 0) != 100) {
        Refuse("chances", "must be seven weights of at least 0 summing to 100");
        settings.chances = defaults.chances;
    }
    return settings;
}

}  // namespace hb
