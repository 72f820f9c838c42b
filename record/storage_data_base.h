#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "record/unreadable_record.h"

namespace hb {

namespace record_storage {

// A new record with its construction defaults, each field present in the text overwriting its
// default; none when the text is not a JSON object at all.
template <class T>
std::optional<T> FromText(std::string_view json) {
    T record;
    if (!::hb::FromJSonString(json, record)) return std::nullopt;
    return record;
}

template <class T>
void Save(const T& record, std::string_view name) {
    Prefs::SetString(name, ::hb::ToJSonString(record));
}

// None when the key is missing. Anything else under the key that is not a readable record (text
// that does not parse, a value of another type or one this build cannot read) is moved aside
// by KeepUnreadable and reported; the caller then starts afresh as it would on a first run.
template <class T>
std::optional<T> Load(std::string_view name) {
    if (!Prefs::HasKey(name)) return std::nullopt;
    std::optional<PreferenceStore::Value> stored = Prefs::Find(name);
    const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
    if (text) {
        if (std::optional<T> record = FromText<T>(*text)) return record;
    }
    KeepUnreadable(name, text ? "its text is not a record" : "it holds no text this build reads");
    return std::nullopt;
}

}  // namespace record_storage

// Saving and loading of a plain record T (listed with HB_RECORD_FIELDS) as JSON text in the
// preference store. T derives from StorageDataBase<T>.
template <class T>
class StorageDataBase {
public:
    static constexpr std::string_view saveName = "StorageData";

    // The listed fields, keys in declaration order.
    std::string ToJSonString() const { return ::hb::ToJSonString(Self()); }
    // A new record with its construction defaults, each field present in the text overwriting
    // its default (a field of the wrong type keeps it); none when the text is not a JSON object.
    static std::optional<T> FromJSonString(std::string_view json) {
        return record_storage::FromText<T>(json);
    }

    // The store is not flushed here; it makes each write durable itself.
    void SaveData(std::string_view name) const { record_storage::Save(Self(), name); }
    void SaveData() const { SaveData(saveName); }
    // None when the key is missing, or when its text is unreadable (which is kept aside and
    // logged; see record_storage::Load).
    static std::optional<T> LoadData(std::string_view name) {
        return record_storage::Load<T>(name);
    }
    static std::optional<T> LoadData() { return LoadData(saveName); }

private:
    const T& Self() const { return static_cast<const T&>(*this); }
};

}  // namespace hb
