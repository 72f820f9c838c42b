/*
 * Turns a JSON object of remote-configuration defaults into a list of keys and values. Loading
 * fetches the resource text and hands it to the parser, which gives up with an empty list when the
 * text as a whole is unusable but drops only the offending entry when a single value is. The
 * returned list alone therefore does not tell a damaged document from an empty object.
 */
#include "services/startup/remote_config_defaults.h"

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

// The defaults are counts and delays in seconds; past this a value is a typo or damage, and
// as a delay it would hold the ads off for ever (or, negative, not at all).
constexpr double kLargestDefault = 1e9;

}  // namespace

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
        } else if (value.is_number() && !(std::fabs(value.get<double>()) <= kLargestDefault)) {
            // The bound is tested before the integer and double branches, so it covers both:
            // 1000000000 and -5 pass, 2000000000 is skipped.
            Log::Warning(std::string(kRemoteDefaultsResource) + ": \"" + key +
                         "\" is beyond a count or a delay in seconds any setting holds; skipped");
        } else if (value.is_number_integer()) {
            // Unsigned values come this way too; the bound above ensures they fit int64_t. 3 is
            // stored as an integer, 3.0 as a double.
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
