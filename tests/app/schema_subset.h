#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hb::test {

// Checks a document against a JSON Schema written in the subset our schemas use: type (a name
// or a list of names), properties, required, additionalProperties (a schema), items (a
// schema), enum, minimum, and $ref to "#/$defs/NAME". A keyword outside the subset is itself
// reported, so a schema cannot silently outgrow the checker. Each fault names its path.
std::vector<std::string> CheckSchema(const nlohmann::json& schema, const nlohmann::json& document);

}  // namespace hb::test
