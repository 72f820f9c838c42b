/*
 * Applies single edits to the live progress record and to the preference store. A record edit goes
 * through JSON: the live record is written out, one field is replaced in that copy, and the result
 * is read back and checked. Only a copy that passes replaces GSystem::userData and is saved, so a
 * refused edit leaves the live record as it was. A preference is stored under the first type that
 * its whole text fits.
 */
#include "app/script_edits.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/number_text.h"
#include "engine/preference_store.h"
#include "record/g_system.h"

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// "a.b.0" as the JSON pointer "/a/b/0"; the keys hold no '~' or '/' to escape.
Json::json_pointer PointerOf(const std::string& path) {
    std::string pointer;
    std::size_t begin = 0;
    // The bound is <= so that a trailing dot, or an empty path, still yields its empty last key.
    while (begin <= path.size()) {
        std::size_t dot = path.find('.', begin);
        if (dot == std::string::npos) dot = path.size();
        pointer += '/';
        pointer += path.substr(begin, dot - begin);
        begin = dot + 1;
    }
    return Json::json_pointer(pointer);
}

// The kind a field's value has, as a tester reads it.
std::string_view KindOf(const Json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

// Whole numbers are matched by hand because the JSON library has separate signed and unsigned
// types, which a plain type comparison would tell apart. A fractional field also takes a whole
// number, so 3 may replace 2.5.
bool SameKind(const Json& field, const Json& value) {
    if (field.is_number_integer()) return value.is_number_integer();
    if (field.is_number()) return value.is_number();
    return field.type() == value.type();
}

template <typename T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    // Text left over after the number means no match: "12abc" is not 12.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

bool SetRecordField(const std::string& path, const std::string& value, std::string& error) {
    const std::string label = "record." + path;
    if (!GSystem::userData) {
        error = "there is no progress record yet for '" + label + "'";
        return false;
    }
    Json record = Json::parse(GSystem::RecordJson());
    const Json::json_pointer pointer = PointerOf(path);
    if (!record.contains(pointer)) {
        error = "the record has no field '" + path + "'";
        return false;
    }
    Json wanted = Json::parse(value, nullptr, false);
    // To store digits in a string field, the script must quote them, since a bare 12 parses as a
    // number.
    if (wanted.is_discarded()) wanted = value;
    Json& field = record[pointer];
    if (!SameKind(field, wanted)) {
        error = "'" + label + "' needs " + std::string(KindOf(field)) + ", not '" + value + "'";
        return false;
    }
    field = wanted;
    std::optional<UserData> edited = UserData::FromJSonString(record.dump());
    // Reading keeps a field's old value when the new one does not fit it (an array of the
    // wrong length or kind): the edit must survive the round trip to count.
    if (!edited || Json::parse(edited->ToJSonString())[pointer] != wanted) {
        error = "'" + label + "' cannot hold '" + value + "'";
        return false;
    }
    // A single correction refuses the edit; otherwise the saved value could differ from the one
    // asked for.
    const std::vector<std::string> corrections = edited->Repair();
    if (!corrections.empty()) {
        error = "'" + label + "' = '" + value + "' is not a valid record: " + corrections.front();
        return false;
    }
    GSystem::userData = std::move(*edited);
    GSystem::SaveUserData();
    return true;
}

void SetPreference(const std::string& key, const std::string& value) {
    if (std::optional<int> whole = Whole<int>(value)) {
        Prefs::SetInt(key, *whole);
    } else if (std::optional<float> number = Whole<float>(value);
               number && std::isfinite(*number)) {
        // Infinities and NaN are kept as text.
        Prefs::SetFloat(key, *number);
    } else {
        Prefs::SetString(key, value);
    }
}

}  // namespace hb
