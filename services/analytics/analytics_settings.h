#pragma once

#include <string>

#include "engine/json_record.h"

namespace hb {

// The analytics and remote-configuration switches of the build, read from
// assets/analytics.json.
struct AnalyticsSettings {
    bool enableFirebaseAnalytic = true;
    bool enableFirebaseRemoteConfig = true;
    bool enableFirebaseCloudMessage = false;
    // Hours a fetched configuration stays fresh.
    float remoteConfigFetchTimeExpire = 12;
    // Where the remote configuration is fetched from; empty keeps the game offline on its
    // defaults and on what earlier runs fetched.
    std::string remoteConfigUrl;
    float fetchTimeoutSeconds = 5;
    int maxAnswerBytes = 65536;
    // Whether events are written to the data directory's analytics.jsonl.
    bool keepEventLog = true;
};
HB_RECORD(AnalyticsSettings, enableFirebaseAnalytic, enableFirebaseRemoteConfig,
          enableFirebaseCloudMessage, remoteConfigFetchTimeExpire, remoteConfigUrl,
          fetchTimeoutSeconds, maxAnswerBytes, keepEventLog)

inline constexpr const char* kAnalyticsSettingsResource = "analytics.json";
inline constexpr const char* kAnalyticsEventFile = "analytics.jsonl";

// Reads the settings resource over the defaults. A missing or unreadable file, or a value
// out of range, is logged and leaves the default in place.
AnalyticsSettings LoadAnalyticsSettings();

}  // namespace hb
