#include "services/startup/remote_config_defaults.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace hb {

RemoteDefaults ParseRemoteDefaults(std::string_view text) {
    nlohmann::ordered_json json;
    JsonTextError error;
    RemoteDefaults defaults;
    if (!ParseJsonText(text, json, error)) {
        Log::Warning(std::string(kRemoteDefaultsResource) + ": " + Describe(error) +
                     "; no remote defaults");
        return defaults;
    }
    if (!json.is_object()) {
        Log::Warning(std::string(kRemoteDefaultsResource) +
                     " is not a JSON object; no remote defaults");
        return defaults;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            defaults.emplace_back(key, value.get<std::string>());
        } else if (value.is_boolean()) {
            defaults.emplace_back(key, value.get<bool>());
        } else if (value.is_number_integer()) {
            defaults.emplace_back(key, value.get<int64_t>());
        } else if (value.is_number()) {
            defaults.emplace_back(key, value.get<double>());
        } else {
            Log::Warning(std::string(kRemoteDefaultsResource) + ": \"" + key +
                         "\" is not text, a number or a bool; skipped");
        }
    }
    return defaults;
}

RemoteDefaults LoadRemoteDefaults() {
    std::optional<std::string> text = Resources::LoadText(kRemoteDefaultsResource);
    if (!text) return {};
    return ParseRemoteDefaults(*text);
}

}  // namespace hb
