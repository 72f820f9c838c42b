#include "services/startup/initial_setting_data.h"

#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace hb {

ParsedSettings ParseInitialSettings(std::string_view text) {
    ParsedSettings parsed;
    // An empty document, or a bare null, yields no settings without being an error of form.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return parsed;
    OrderedJson json;
    JsonTextError error;
    if (!ParseJsonText(text, json, error)) {
        parsed.error = std::string(kSettingsResource) + ": " + Describe(error);
        return parsed;
    }
    if (json.is_null()) return parsed;
    InitialSettingData data;
    if (!FromJson(json, data, kSettingsResource)) {
        parsed.error = "the settings document is not a JSON object";
        return parsed;
    }
    parsed.data = data;
    return parsed;
}

}  // namespace hb
