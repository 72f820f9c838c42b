#include "services/analytics/analytics_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

void Refuse(const char* name, const char* range) {
    Log::Warning(std::string(kAnalyticsSettingsResource) + ": \"" + name + "\" must be " + range +
                 "; using the default");
}

// What the HTTP client would take as a URL at all. Anything else fails only at fetch time,
// with a message that does not lead back to this file.
bool IsFetchableUrl(std::string_view url) {
    constexpr std::size_t kMaxUrlChars = 2048;
    if (url.size() > kMaxUrlChars) return false;
    if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte >= 0x7F;
    });
}

}  // namespace

AnalyticsSettings LoadAnalyticsSettings() {
    AnalyticsSettings settings;
    std::optional<std::string> text = Resources::LoadText(kAnalyticsSettingsResource);
    if (!text) return settings;
    if (!ReadSettingsRecord(kAnalyticsSettingsResource, *text, settings)) return {};
    const AnalyticsSettings defaults;
    // A negative expiry would make every fetch stale and a huge one never refresh.
    if (!std::isfinite(settings.remoteConfigFetchTimeExpire) ||
        settings.remoteConfigFetchTimeExpire < 0 ||
        settings.remoteConfigFetchTimeExpire > 24 * 365) {
        Refuse("remoteConfigFetchTimeExpire", "between 0 and 8760 hours");
        settings.remoteConfigFetchTimeExpire = defaults.remoteConfigFetchTimeExpire;
    }
    if (!std::isfinite(settings.fetchTimeoutSeconds) || settings.fetchTimeoutSeconds <= 0 ||
        settings.fetchTimeoutSeconds > 60) {
        Refuse("fetchTimeoutSeconds", "above 0 and at most 60 seconds");
        settings.fetchTimeoutSeconds = defaults.fetchTimeoutSeconds;
    }
    if (settings.maxAnswerBytes <= 0 || settings.maxAnswerBytes > (1 << 20)) {
        Refuse("maxAnswerBytes", "between 1 and 1048576");
        settings.maxAnswerBytes = defaults.maxAnswerBytes;
    }
    if (!settings.remoteConfigUrl.empty() && !IsFetchableUrl(settings.remoteConfigUrl)) {
        Refuse("remoteConfigUrl",
               "empty or an http(s) URL of at most 2048 characters, without spaces");
        settings.remoteConfigUrl.clear();
    }
    return settings;
}

}  // namespace hb
