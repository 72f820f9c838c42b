#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/script.h"

namespace hb {

// The value at a dotted path ("battle.fighters.0.color": object keys, array indices), or null
// when the path leads nowhere.
const nlohmann::ordered_json* FindAtPath(const nlohmann::ordered_json& root, std::string_view path);

// Whether the dump (one JSON object) satisfies the `assert` command; `actual` is the value
// found at its path, as JSON, or "absent".
bool CheckAssert(const std::string& dumpJson, const ScriptCommand& command, std::string& actual);

}  // namespace hb
