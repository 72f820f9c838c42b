#include "engine/json_text.h"

#include <cstddef>
#include <vector>

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// Follows the keys and array positions of a SAX parse, so the point where the parser gives up
// can be named as a field path.
class PathTracker {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool key(Json::string_t& key) {
        frames_.back().key = key;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    // The field at which the parse stopped: every open container down to the token that
    // failed, which in an array is the element after the last one read.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool inner = i + 1 < frames_.size();
            if (f.array) {
                const std::size_t index = inner ? f.count - 1 : f.count;
                path.append("[").append(std::to_string(index)).append("]");
            } else if (!f.key.empty()) {
                if (!path.empty()) path.append(".");
                path.append(f.key);
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t count = 0;  // elements begun, in an array
        std::string key;        // the last key read, in an object
    };

    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool Open(bool array) {
        Value();
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }

    std::vector<Frame> frames_;
};

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, JsonTextError& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Only a failed text is read twice, to find where it failed.
        PathTracker tracker;
        Json::sax_parse(text, &tracker);
        error = {tracker.Path(), std::string("not valid JSON (") + e.what() + ")"};
        return false;
    }
}

std::string Describe(const JsonTextError& error) {
    return error.field.empty() ? error.what : error.field + ": " + error.what;
}

}  // namespace hb
