#pragma once

#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// Strict reading of authored JSON content (maps, themes). Unlike the lenient record reader
// used for saved progress, content is checked field by field: a designer's typo must stop the
// load with a message that names the file and the field, not fall back to a default that
// nobody notices. Every check returns false after setting the error, so callers chain them
// with `&&` or return on the first failure.
class ContentReader {
public:
    using Json = nlohmann::ordered_json;

    // `source` is the file name written at the front of every error.
    ContentReader(std::string source, std::string& error)
        : source_(std::move(source)), error_(error) {}

    const std::string& source() const { return source_; }

    // Always returns false, after setting the error to "<source>: <path>: <what>".
    bool Fail(std::string_view path, std::string_view what);

    bool ReadFile(const std::filesystem::path& file, std::string& text);
    bool Parse(std::string_view text, Json& out);

    bool Object(const Json& value, std::string_view path);
    // Refuses keys outside `allowed`, which is how misspelt optional fields get caught.
    bool KnownKeys(const Json& object, std::string_view path,
                   std::initializer_list<std::string_view> allowed);

    // Field readers. A missing required field is an error; a missing optional one leaves
    // `out` as it was.
    bool Number(const Json& object, std::string_view path, const char* key, float& out,
                bool required = true);
    bool Integer(const Json& object, std::string_view path, const char* key, int& out,
                 bool required = true);
    bool Boolean(const Json& object, std::string_view path, const char* key, bool& out,
                 bool required = false);
    bool String(const Json& object, std::string_view path, const char* key, std::string& out,
                bool required = true);
    bool IntegerList(const Json& object, std::string_view path, const char* key,
                     std::vector<int>& out, bool required = false);
    bool StringList(const Json& object, std::string_view path, const char* key,
                    std::vector<std::string>& out, bool required = true);
    // An array, or nullptr (with no error) when an optional one is absent.
    bool Array(const Json& object, std::string_view path, const char* key, const Json*& out,
               bool required = false);

    static std::string Join(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, size_t index);

private:
    // The value under key, or nullptr; sets the error when a required key is missing.
    const Json* Field(const Json& object, std::string_view path, const char* key, bool required,
                      bool& ok);
    bool ToInteger(const Json& value, std::string_view path, int& out);

    std::string source_;
    std::string& error_;
};

}  // namespace hb
