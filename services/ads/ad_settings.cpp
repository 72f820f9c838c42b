/*
 * Loads the ad settings and checks them. The resource text is read over a record of defaults, then
 * each time in seconds is checked on its own, so one bad number does not discard the rest. The app
 * key is returned as read; its form is tested separately by IsValidAppKey.
 */
#include "services/ads/ad_settings.h"

#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

// Negative or absurd times would make an ad that never ends or never loads.
void KeepSane(float& value, float fallback, const char* name) {
    constexpr float kLongest = 600;
    // Both ends are allowed: 0 and 600 pass, while -1, 600.5, NaN and infinity are replaced.
    if (std::isfinite(value) && value >= 0 && value <= kLongest) return;
    Log::Warning(std::string(kAdSettingsResource) + ": \"" + name +
                 "\" must be between 0 and 600 seconds; using the default");
    value = fallback;
}

}  // namespace

// Upper-case digits are refused: "0000000a" passes, "0000000A" does not.
bool IsValidAppKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

AdSettings LoadAdSettings() {
    AdSettings settings;
    std::optional<std::string> text = Resources::LoadText(kAdSettingsResource);
    if (!text) return settings;
    // Returns fresh defaults instead of the record, so nothing a failed read may have written to
    // it gets out.
    if (!ReadSettingsRecord(kAdSettingsResource, *text, settings)) return {};
    // The fallbacks come from the member initialisers, so a default is changed in one place.
    const AdSettings defaults;
    KeepSane(settings.bannerDelaySeconds, defaults.bannerDelaySeconds, "bannerDelaySeconds");
    KeepSane(settings.rewardedLoadSeconds, defaults.rewardedLoadSeconds, "rewardedLoadSeconds");
    KeepSane(settings.interstitialLoadSeconds, defaults.interstitialLoadSeconds,
             "interstitialLoadSeconds");
    KeepSane(settings.bannerLoadSeconds, defaults.bannerLoadSeconds, "bannerLoadSeconds");
    KeepSane(settings.rewardedSeconds, defaults.rewardedSeconds, "rewardedSeconds");
    KeepSane(settings.interstitialSeconds, defaults.interstitialSeconds, "interstitialSeconds");
    KeepSane(settings.interstitialSkipSeconds, defaults.interstitialSkipSeconds,
             "interstitialSkipSeconds");
    KeepSane(settings.closeEarlySeconds, defaults.closeEarlySeconds, "closeEarlySeconds");
    return settings;
}

}  // namespace hb
