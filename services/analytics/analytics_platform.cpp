/*
 * Turns platform values into text and back: enum values into names, typed defaults into stored
 * text, and a ConfigValue's text into a number or bool. The typed reads answer zero or false for a
 * Static value before parsing, and throw through NotA for other text that doesn't fit the type.
 */
#include "services/analytics/analytics_platform.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/number_text.h"

namespace hb {
namespace {

// Being noreturn lets BooleanValue end on this call without a return.
[[noreturn]] void NotA(const char* kind, const std::string& text) {
    throw std::invalid_argument("remote value \"" + text + "\" is not " + kind);
}

template <class T>
T ParseWhole(const std::string& text, const char* kind) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    // Both tests are needed: ec reports text that doesn't parse, and ptr catches leftovers, as in
    // "12px", where the number stops at the 'p'.
    if (ec != std::errc() || ptr != end) NotA(kind, text);
    return value;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::None:
            return "None";
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "Error";
}

std::string RemoteValueText(const RemoteValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int64_t* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    // A whole double keeps its fraction: 3.0 becomes "3.0", which DoubleValue reads back but
    // LongValue refuses.
    if (const double* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    return std::get<std::string>(value);
}

int64_t ConfigValue::LongValue() const {
    if (source_ == Source::Static) return 0;
    return ParseWhole<int64_t>(text_, "an integer");
}

double ConfigValue::DoubleValue() const {
    if (source_ == Source::Static) return 0;
    return ParseWhole<double>(text_, "a number");
}

bool ConfigValue::BooleanValue() const {
    if (source_ == Source::Static) return false;
    // Words must match exactly, case included: "True" is in neither list and throws.
    for (const char* word : {"true", "1", "yes", "on"}) {
        if (text_ == word) return true;
    }
    for (const char* word : {"false", "0", "no", "off"}) {
        if (text_ == word) return false;
    }
    NotA("a bool", text_);
}

}  // namespace hb
