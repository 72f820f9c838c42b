#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "match/storage_data_base.h"

namespace hb {

// Saving and loading of the player's progress record T as JSON text in the preference store:
// the same operations as StorageDataBase, kept as the progress record's own base.
template <class T>
class UserDataBase {
public:
    static constexpr std::string_view saveName = "StorageData";

    // The listed fields, keys in declaration order.
    std::string ToJSonString() const { return ::hb::ToJSonString(Self()); }
    // A new record with its construction defaults, each field present in the text overwriting
    // its default (a field of the wrong type keeps it); none when the text is not a JSON object.
    static std::optional<T> FromJSonString(std::string_view json) {
        return record_storage::FromText<T>(json);
    }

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
