#pragma once

// JSON serialisation of plain records: saved progress, settings and other data the game writes
// and reads back.
//
// A record lists its fields once, in declaration order, either after the type at namespace
// scope (the type's fields must be public):
//
//     struct Score {
//         std::string name;
//         int points = 0;
//     };
//     HB_RECORD(Score, name, points)
//
// or inside the type, which also reaches private fields:
//
//     class Score {
//         ...
//         HB_RECORD_FIELDS(name, points)
//     };
//
// Supported field types: bool, the integer types, float, double, std::string, std::vector and
// std::array of any supported type, and other records. The text is compact JSON with the field
// names as keys in the order listed; floats are written in the shortest form that reads back to
// the same float ("1.0", "0.1"). A float that is not finite has no JSON form and is written as
// null, which reads back as the field's default.
//
// Reading fills a record that starts from its defaults (the caller passes a default-constructed
// one). Each field present in the text overwrites the default; unknown keys are ignored. A field
// whose value has the wrong type keeps its default, and so does a whole array or vector if any
// element is wrong or a fixed-size array's length differs, so nothing is ever written out of
// bounds. Such fields are reported as log warnings.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hb {

using OrderedJson = nlohmann::ordered_json;

namespace json_record_detail {

// Stands in for a real visitor when asking whether a type lists its fields.
struct ProbeVisitor {
    template <class F>
    void operator()(const char*, F&) const {}
};

template <class T>
concept HasMemberFields = requires(T& record, ProbeVisitor& visitor) {
    record.VisitFields(visitor);
};

template <class T>
concept HasFreeFields = requires(T& record, ProbeVisitor& visitor) {
    HbVisitRecord(visitor, record);
};

}  // namespace json_record_detail

template <class T>
concept JsonRecord = json_record_detail::HasMemberFields<std::remove_const_t<T>> ||
    json_record_detail::HasFreeFields<std::remove_const_t<T>>;

namespace json_record_detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// Calls visitor(name, field) for every listed field of the record, in order.
template <class R, class V>
void VisitRecord(R& record, V& visitor) {
    if constexpr (HasMemberFields<std::remove_const_t<R>>) {
        record.VisitFields(visitor);
    } else {
        HbVisitRecord(visitor, record);
    }
}

OrderedJson FloatToJson(float value);
OrderedJson DoubleToJson(double value);
void WarnKeptDefault(std::string_view source, const std::string& fieldPath);
bool ParseObject(std::string_view text, OrderedJson& out);
std::string Dump(const OrderedJson& json);

template <class T>
OrderedJson Write(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatToJson(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DoubleToJson(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsStdVector<T>::value || IsStdArray<T>::value) {
        OrderedJson array = OrderedJson::array();
        for (const auto& element : value) {
            array.push_back(Write<typename T::value_type>(element));
        }
        return array;
    } else if constexpr (JsonRecord<T>) {
        OrderedJson object = OrderedJson::object();
        auto visitor = [&object](const char* name, const auto& field) {
            object[name] = Write<std::decay_t<decltype(field)>>(field);
        };
        VisitRecord(value, visitor);
        return object;
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form; see json_record.h");
    }
}

template <class T>
bool ReadInteger(const OrderedJson& json, T& out) {
    if (json.is_number_unsigned()) {
        auto value = json.get<unsigned long long>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    if (json.is_number_integer()) {
        auto value = json.get<long long>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    return false;
}

template <class T>
bool ReadFloat(const OrderedJson& json, T& out) {
    if (!json.is_number()) return false;
    auto value = json.get<double>();
    if constexpr (sizeof(T) < sizeof(double)) {
        // Anything closer to the largest float than to the next step past it narrows to that
        // float; the shortest text of FLT_MAX itself reads as a double just above it.
        constexpr T kMax = std::numeric_limits<T>::max();
        const double halfStep =
            (static_cast<double>(kMax) - static_cast<double>(std::nextafter(kMax, T(0)))) / 2.0;
        if (std::fabs(value) >= static_cast<double>(kMax) + halfStep) return false;
    }
    out = static_cast<T>(value);
    return true;
}

template <class T>
bool Read(const OrderedJson& json, T& out, const std::string& path, std::string_view source);

// Reads the fields present in an object into the record, leaving the others untouched.
// `source` names the file in warnings; empty when the text has no file.
template <class R>
void ReadFields(const OrderedJson& json, R& record, const std::string& path,
                std::string_view source) {
    auto visitor = [&json, &path, source](const char* name, auto& field) {
        auto found = json.find(name);
        if (found == json.end()) return;
        std::string fieldPath = path.empty() ? std::string(name) : path + "." + name;
        if (!Read(*found, field, fieldPath, source)) WarnKeptDefault(source, fieldPath);
    };
    VisitRecord(record, visitor);
}

// Returns false, with out untouched, when the value does not fit the field. Containers are
// read into a copy and only then assigned, so a bad element never leaves a half-read field.
template <class T>
bool Read(const OrderedJson& json, T& out, const std::string& path, std::string_view source) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ReadFloat(json, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    } else if constexpr (IsStdArray<T>::value) {
        if (!json.is_array() || json.size() != out.size()) return false;
        T copy = out;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            if (!Read(json[i], copy[i], path, source)) return false;
        }
        out = std::move(copy);
        return true;
    } else if constexpr (IsStdVector<T>::value) {
        if (!json.is_array()) return false;
        T copy;
        copy.reserve(json.size());
        for (const auto& element : json) {
            typename T::value_type item{};
            if (!Read(element, item, path, source)) return false;
            copy.push_back(std::move(item));
        }
        out = std::move(copy);
        return true;
    } else if constexpr (JsonRecord<T>) {
        if (!json.is_object()) return false;
        ReadFields(json, out, path, source);
        return true;
    } else {
        static_assert(kUnsupported<T>, "this field type has no JSON form; see json_record.h");
    }
}

}  // namespace json_record_detail

// The record as a JSON object, for embedding in a larger document.
template <JsonRecord T>
OrderedJson ToJson(const T& record) {
    return json_record_detail::Write(record);
}

// Overwrites the record's fields from a JSON object; false, with the record untouched, when the
// value is not an object.
// `source`, when given, names the file in the warnings about fields kept at their default.
template <JsonRecord T>
bool FromJson(const OrderedJson& json, T& record, std::string_view source = {}) {
    if (!json.is_object()) return false;
    json_record_detail::ReadFields(json, record, "", source);
    return true;
}

template <JsonRecord T>
std::string ToJSonString(const T& record) {
    return json_record_detail::Dump(ToJson(record));
}

// False, with the record untouched, when the text is not a JSON object. That case is not
// logged here: the caller knows where the text came from and can say so.
template <JsonRecord T>
bool FromJSonString(std::string_view text, T& record) {
    OrderedJson json;
    if (!json_record_detail::ParseObject(text, json)) return false;
    return FromJson(json, record);
}

// Reads an optional settings file the lenient way, every complaint naming the file `source`:
// a text that is not a JSON object logs "<source>: <field>: <what>; using defaults" and
// returns false with the record untouched; a field of the wrong type logs a warning and keeps
// its default, as FromJson does.
bool ParseSettingsText(std::string_view source, std::string_view text, OrderedJson& out);
template <JsonRecord T>
bool ReadSettingsRecord(std::string_view source, std::string_view text, T& record) {
    OrderedJson json;
    if (!ParseSettingsText(source, text, json)) return false;
    return FromJson(json, record, source);
}

}  // namespace hb

// clang-format off

// Applies macro(x) to each argument. The rescans of HB_JSON_EXPAND let the helper call itself
// through HB_JSON_AGAIN, which the preprocessor would otherwise refuse to expand; four levels
// of four give 256 rescans, far more fields than any record has.
#define HB_JSON_PARENS ()
#define HB_JSON_EXPAND(...) \
    HB_JSON_EXPAND4(HB_JSON_EXPAND4(HB_JSON_EXPAND4(HB_JSON_EXPAND4(__VA_ARGS__))))
#define HB_JSON_EXPAND4(...) \
    HB_JSON_EXPAND3(HB_JSON_EXPAND3(HB_JSON_EXPAND3(HB_JSON_EXPAND3(__VA_ARGS__))))
#define HB_JSON_EXPAND3(...) \
    HB_JSON_EXPAND2(HB_JSON_EXPAND2(HB_JSON_EXPAND2(HB_JSON_EXPAND2(__VA_ARGS__))))
#define HB_JSON_EXPAND2(...) \
    HB_JSON_EXPAND1(HB_JSON_EXPAND1(HB_JSON_EXPAND1(HB_JSON_EXPAND1(__VA_ARGS__))))
#define HB_JSON_EXPAND1(...) __VA_ARGS__
#define HB_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(HB_JSON_EXPAND(HB_JSON_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define HB_JSON_FOR_EACH_HELPER(macro, first, ...) \
    macro(first) __VA_OPT__(HB_JSON_AGAIN HB_JSON_PARENS (macro, __VA_ARGS__))
#define HB_JSON_AGAIN() HB_JSON_FOR_EACH_HELPER

#define HB_JSON_VISIT_MEMBER(field) visitor(#field, field);
#define HB_JSON_VISIT_FREE(field) visitor(#field, record.field);

// Lists a record's fields from inside the type.
#define HB_RECORD_FIELDS(...)                                 \
    template <class V>                                        \
    void VisitFields(V& visitor) {                            \
        HB_JSON_FOR_EACH(HB_JSON_VISIT_MEMBER, __VA_ARGS__)   \
    }                                                         \
    template <class V>                                        \
    void VisitFields(V& visitor) const {                      \
        HB_JSON_FOR_EACH(HB_JSON_VISIT_MEMBER, __VA_ARGS__)   \
    }

// Lists a record's public fields after the type, in the type's namespace.
#define HB_RECORD(Type, ...)                                  \
    template <class V>                                        \
    void HbVisitRecord(V& visitor, Type& record) {            \
        HB_JSON_FOR_EACH(HB_JSON_VISIT_FREE, __VA_ARGS__)     \
    }                                                         \
    template <class V>                                        \
    void HbVisitRecord(V& visitor, const Type& record) {      \
        HB_JSON_FOR_EACH(HB_JSON_VISIT_FREE, __VA_ARGS__)     \
    }

// clang-format on
