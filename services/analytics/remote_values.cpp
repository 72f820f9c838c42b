/*
 * Looks a key up in the active values first and then in the defaults, and lists the keys of both
 * without repeating one that both hold.
 */
#include "services/analytics/remote_values.h"

#include <algorithm>

namespace hb {

ConfigValue RemoteValues::Get(std::string_view key) const {
    if (auto it = active.find(key); it != active.end()) {
        return {it->second, ConfigValue::Source::Remote};
    }
    // Scanned in order, so the first default with this name wins.
    for (const auto& [name, value] : defaults) {
        if (name == key) return {RemoteValueText(value), ConfigValue::Source::Default};
    }
    return {};
}

std::vector<std::string> RemoteValues::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [name, value] : active) keys.push_back(name);
    for (const auto& [name, value] : defaults) {
        if (!active.contains(name)) keys.push_back(name);
    }
    return keys;
}

}  // namespace hb
