#include "services/analytics/analytics_settings.h"

#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

void Refuse(const char* name, const char* range) {
    Log::Warning(std::string(kAnalyticsSettingsResource) + ": \"" + name + "\" must be " + range +
                 "; using the default");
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
    return settings;
}

}  // namespace hb
