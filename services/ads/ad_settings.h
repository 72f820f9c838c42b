#pragma once

#include <string>

#include "engine/json_record.h"

namespace hb {

// The ad settings of the build, read from assets/ads.json. Times are seconds; the show
// times are real time (an ad plays on while the game is paused), the banner delay is
// game time.
struct AdSettings {
    // The ad service's application key: eight lower-case hexadecimal digits. A deployment
    // setting; the shipped value is a placeholder the simulated service accepts.
    std::string appKey = "00000000";
    float bannerDelaySeconds = 3;
    // How long each kind takes to load in the simulated service.
    float rewardedLoadSeconds = 1.5f;
    float interstitialLoadSeconds = 1;
    float bannerLoadSeconds = 0.5f;
    // Length of a rewarded video, and of an interstitial and the wait before it can be
    // skipped.
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
    float interstitialSkipSeconds = 1;
    // How long a scripted viewer watches before closing a video (`ads close`).
    float closeEarlySeconds = 1;
};
HB_RECORD(AdSettings, appKey, bannerDelaySeconds, rewardedLoadSeconds, interstitialLoadSeconds,
          bannerLoadSeconds, rewardedSeconds, interstitialSeconds, interstitialSkipSeconds,
          closeEarlySeconds)

// The resource that holds the settings.
inline constexpr const char* kAdSettingsResource = "ads.json";

// Reads the settings resource over the defaults. A missing or unreadable file, or a value
// out of range, is logged and leaves the default in place.
AdSettings LoadAdSettings();

// Whether a key has the form the service accepts.
bool IsValidAppKey(std::string_view key);

}  // namespace hb
