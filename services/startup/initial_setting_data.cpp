#include "services/startup/initial_setting_data.h"

#include <nlohmann/json.hpp>

namespace hb {

ParsedSettings ParseInitialSettings(std::string_view text) {
    ParsedSettings parsed;
    // An empty document, or a bare null, yields no settings without being an error of form.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return parsed;
    OrderedJson json;
    try {
        json = OrderedJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        parsed.error = e.what();
        return parsed;
    }
    if (json.is_null()) return parsed;
    InitialSettingData data;
    if (!FromJson(json, data)) {
        parsed.error = "the settings document is not a JSON object";
        return parsed;
    }
    parsed.data = data;
    return parsed;
}

}  // namespace hb
