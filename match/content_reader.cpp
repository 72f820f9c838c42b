/*
 * Reads JSON content field by field and stops at the first value that does not fit. Callers load
 * text with ReadFile, turn it into an object with Parse, then pull out values with the typed
 * readers. Those look the key up through Field, check the type and range, and write the result
 * last. Every refusal goes through Fail, with Join and Index building the path it reports.
 */
#include "match/content_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/json_text.h"

namespace hb {

// Replaces whatever error was there before. With source a.json it gives "a.json: boxes[2].x:
// missing"; an empty path drops the middle part.
bool ContentReader::Fail(std::string_view path, std::string_view what) {
    error_ = source_;
    if (!path.empty()) error_.append(": ").append(path);
    error_.append(": ").append(what);
    return false;
}

bool ContentReader::ReadFile(const std::filesystem::path& file, std::string& text) {
    // Binary mode keeps the bytes as stored, without line-ending conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("", "cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool ContentReader::Parse(std::string_view text, Json& out) {
    JsonTextError error;
    if (!ParseJsonText(text, out, error)) {
        return Fail(error.field, error.what);
    }
    // Valid JSON whose top level is an array or a plain value is refused too, since field lookups
    // need an object.
    return Object(out, "");
}

bool ContentReader::Object(const Json& value, std::string_view path) {
    if (!value.is_object()) return Fail(path, "must be an object");
    return true;
}

// Stops at the first unknown key in document order, which ordered_json preserves.
bool ContentReader::KnownKeys(const Json& object, std::string_view path,
                              std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) return Fail(Join(path, key), "unknown key");
    }
    return true;
}

// A null result has two meanings, told apart by ok: true for an absent optional key, false for a
// missing required one. The pointer refers into the object, so it must not outlive it. A key
// holding JSON null counts as present and then fails the reader's type check.
const ContentReader::Json* ContentReader::Field(const Json& object, std::string_view path,
                                                const char* key, bool required, bool& ok) {
    ok = true;
    auto found = object.find(key);
    if (found != object.end()) return &*found;
    if (required) ok = Fail(Join(path, key), "missing");
    return nullptr;
}

bool ContentReader::Number(const Json& object, std::string_view path, const char* key, float& out,
                           bool required) {
    bool ok = true;
    const Json* value = Field(object, path, key, required, ok);
    if (!value) return ok;
    if (!value->is_number()) return Fail(Join(path, key), "must be a number");
    const double d = value->get<double>();
    // A value too large for a float would turn into infinity on the way in.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        return Fail(Join(path, key), "must be a finite number");
    }
    out = static_cast<float>(d);
    return true;
}

bool ContentReader::ToInteger(const Json& value, std::string_view path, int& out) {
    // A number written with a fraction is refused even when it is whole, such as 3.0.
    if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
            return true;
        }
    }
    return Fail(path, "must be an integer");
}

bool ContentReader::Integer(const Json& object, std::string_view path, const char* key, int& out,
                            bool required) {
    bool ok = true;
    const Json* value = Field(object, path, key, required, ok);
    if (!value) return ok;
    return ToInteger(*value, Join(path, key), out);
}

bool ContentReader::Boolean(const Json& object, std::string_view path, const char* key, bool& out,
                            bool required) {
    bool ok = true;
    const Json* value = Field(object, path, key, required, ok);
    if (!value) return ok;
    if (!value->is_boolean()) return Fail(Join(path, key), "must be true or false");
    out = value->get<bool>();
    return true;
}

bool ContentReader::String(const Json& object, std::string_view path, const char* key,
                           std::string& out, bool required) {
    bool ok = true;
    const Json* value = Field(object, path, key, required, ok);
    if (!value) return ok;
    if (!value->is_string()) return Fail(Join(path, key), "must be a string");
    out = value->get<std::string>();
    return true;
}

bool ContentReader::Array(const Json& object, std::string_view path, const char* key,
                          const Json*& out, bool required) {
    bool ok = true;
    // Unlike the other readers, this one overwrites out at once: it becomes null when the key is
    // absent, and is usable as an array only after a true return.
    out = Field(object, path, key, required, ok);
    if (!out) return ok;
    if (!out->is_array()) return Fail(Join(path, key), "must be an array");
    return true;
}

bool ContentReader::IntegerList(const Json& object, std::string_view path, const char* key,
                                std::vector<int>& out, bool required) {
    const Json* array = nullptr;
    if (!Array(object, path, key, array, required)) return false;
    if (!array) return true;
    // Filled on the side so that out changes only when the whole list is good: [1, 2, "x"] leaves
    // it alone and the error names element [2]. An empty array does clear out.
    std::vector<int> values(array->size());
    const std::string field = Join(path, key);
    for (size_t i = 0; i < array->size(); ++i) {
        if (!ToInteger((*array)[i], Index(field, i), values[i])) return false;
    }
    out = std::move(values);
    return true;
}

bool ContentReader::StringList(const Json& object, std::string_view path, const char* key,
                               std::vector<std::string>& out, bool required) {
    const Json* array = nullptr;
    if (!Array(object, path, key, array, required)) return false;
    if (!array) return true;
    // Collected apart from out for the same reason as in IntegerList.
    std::vector<std::string> values;
    const std::string field = Join(path, key);
    for (size_t i = 0; i < array->size(); ++i) {
        if (!(*array)[i].is_string()) return Fail(Index(field, i), "must be a string");
        values.push_back((*array)[i].get<std::string>());
    }
    out = std::move(values);
    return true;
}

std::string ContentReader::Join(std::string_view path, std::string_view key) {
    // Top-level keys get no leading dot: "name" stays "name", while "boxes[2]" and "x" give
    // "boxes[2].x".
    if (path.empty()) return std::string(key);
    std::string joined(path);
    joined.append(".").append(key);
    return joined;
}

std::string ContentReader::Index(std::string_view path, size_t index) {
    std::string indexed(path);
    indexed.append("[").append(std::to_string(index)).append("]");
    return indexed;
}

}  // namespace hb
