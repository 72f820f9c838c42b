#include "engine/json_record.h"

#include <cmath>
#include <system_error>

#include "engine/json_text.h"
#include "engine/log.h"
#include "engine/number_text.h"

namespace hb::json_record_detail {

OrderedJson FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Widening the float itself would write 0.1f as 0.10000000149011612. Going through the
    // float's shortest decimal form gives the double that prints as "0.1" and still narrows
    // back to the very same float.
    char buffer[32];
    auto [end, error] = ToChars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return static_cast<double>(value);
    double widened = 0.0;
    FromChars(buffer, end, widened);
    return widened;
}

OrderedJson DoubleToJson(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

void WarnKeptDefault(std::string_view source, const std::string& fieldPath) {
    if (!source.empty()) {
        Log::Warning(std::string(source) + ": " + fieldPath +
                     ": has the wrong type or length; keeping its default");
        return;
    }
    Log::Warning("JSON record: the field \"" + fieldPath +
                 "\" has the wrong type or length; keeping its default");
}

bool ParseObject(std::string_view text, OrderedJson& out) {
    OrderedJson parsed = OrderedJson::parse(text.begin(), text.end(), nullptr,
                                            /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace hb::json_record_detail

namespace hb {

bool ParseSettingsText(std::string_view source, std::string_view text, OrderedJson& out) {
    JsonTextError error;
    OrderedJson parsed;
    if (!ParseJsonText(text, parsed, error)) {
        Log::Warning(std::string(source) + ": " + Describe(error) + "; using defaults");
        return false;
    }
    if (!parsed.is_object()) {
        Log::Warning(std::string(source) + ": not a JSON object; using defaults");
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace hb

namespace hb::json_record_detail {

std::string Dump(const OrderedJson& json) {
    // Text typed by the player may not be valid UTF-8; replacing the bad bytes keeps the save
    // working where the default handler would throw.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace hb::json_record_detail
