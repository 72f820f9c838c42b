/*
 * Tests one claim a script makes about the game's JSON dump. CheckAssert parses the dump, has
 * FindAtPath walk to the value the command names, and compares it with the expected JSON under the
 * command's operator. The text of the found value goes back to the caller whether the test passes
 * or fails.
 */
#include "app/dump_assert.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace hb {

const nlohmann::ordered_json* FindAtPath(const nlohmann::ordered_json& root,
                                         std::string_view path) {
    const nlohmann::ordered_json* at = &root;
    while (!path.empty()) {
        // Cuts the first part off the path: "a.0" gives "a" and leaves "0". An empty path gives
        // the root itself.
        const std::size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        path.remove_prefix(dot == std::string_view::npos ? path.size() : dot + 1);
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            std::size_t index = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // The whole part must be digits and within the array, so "1x", "-1" and an empty part
            // lead nowhere.
            if (ec != std::errc() || end != part.data() + part.size() || index >= at->size()) {
                return nullptr;
            }
            at = &(*at)[index];
        } else {
            return nullptr;
        }
    }
    return at;
}

bool CheckAssert(const std::string& dumpJson, const ScriptCommand& command, std::string& actual) {
    const auto dump = nlohmann::ordered_json::parse(dumpJson, nullptr, false);
    const nlohmann::ordered_json* found = FindAtPath(dump, command.name);
    if (found == nullptr) {
        actual = "absent";
        return false;
    }
    actual = found->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The expected value must be valid JSON: unlike the dump's parse above, this one throws on bad
    // text.
    const auto expected = nlohmann::ordered_json::parse(command.value);
    const auto op = static_cast<AssertOp>(static_cast<int>(command.numbers.at(0)));
    // Numbers compare by value whatever their stored kind (3 == 3.0); other kinds must match.
    const bool bothNumbers = found->is_number() && expected.is_number();
    if (op == AssertOp::Equal || op == AssertOp::NotEqual) {
        const bool equal =
            bothNumbers ? found->get<double>() == expected.get<double>() : *found == expected;
        // For NotEqual the right side is false, so unequal values pass.
        return equal == (op == AssertOp::Equal);
    }
    int order = 0;
    if (bothNumbers) {
        const double a = found->get<double>(), b = expected.get<double>();
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else if (found->is_string() && expected.is_string()) {
        // Strings order byte by byte, so "10" comes before "9".
        order = found->get<std::string>().compare(expected.get<std::string>());
    } else {
        return false;
    }
    switch (op) {
        case AssertOp::Less:
            return order < 0;
        case AssertOp::LessEqual:
            return order <= 0;
        case AssertOp::Greater:
            return order > 0;
        case AssertOp::GreaterEqual:
            return order >= 0;
        default:
            return false;
    }
}

}  // namespace hb
