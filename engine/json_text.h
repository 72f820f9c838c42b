#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hb {

// Why a JSON text could not be read: the field where reading stopped ("boxes[2].x", empty at
// the top level) and what went wrong there ("not valid JSON (<the library's message>)").
struct JsonTextError {
    std::string field;
    std::string what;
};

// Parses a whole JSON text into `out`. Every kind of failure the JSON library reports, whether
// bad syntax or a number too large for any type ("1e999"), comes back as an error naming its
// field, so each reader can report it as it reports any other bad value. Returns true on
// success.
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, JsonTextError& error);

// "field: what", or "what" alone when no field is known.
std::string Describe(const JsonTextError& error);

}  // namespace hb
