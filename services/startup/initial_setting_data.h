#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"

namespace hb {

// The build's settings document, assets/settings.json. Only the log switch and the
// reachability address are read by the game; the rest are deployment values kept together
// so that a build has one place for them. Keys that are absent keep these defaults; unknown
// keys are ignored.
struct InitialSettingData {
    std::string adMediationAndroidAppKey;
    std::string adMediationIosAppKey;
    bool is_banner_active = true;
    bool is_intertitial_reward_active = true;
    std::string attributionDevKey;
    std::string attributionIosAppId;
    bool attributionActive = true;
    // Switches the start-up's own lines and, once the services are up, the services' log
    // gate.
    bool enable_log_analytics = true;
    std::string ios_team_developer_id;
    std::string adNetworkAppId;
    std::string termsPrivacyUrl;
    std::string aboutUsUrl;
    // What the network reachability check asks ("http(s)://..."); empty: it never asks.
    std::string internetCheckUrl;
};
HB_RECORD(InitialSettingData, adMediationAndroidAppKey, adMediationIosAppKey, is_banner_active,
          is_intertitial_reward_active, attributionDevKey, attributionIosAppId, attributionActive,
          enable_log_analytics, ios_team_developer_id, adNetworkAppId, termsPrivacyUrl, aboutUsUrl,
          internetCheckUrl)

inline constexpr const char* kSettingsResource = "settings.json";

// The outcome of reading the document: the settings, or none with the reason when the
// document is empty or not a JSON object.
struct ParsedSettings {
    std::optional<InitialSettingData> data;
    std::string error;  // set only when the text did not parse
};
ParsedSettings ParseInitialSettings(std::string_view text);

}  // namespace hb
