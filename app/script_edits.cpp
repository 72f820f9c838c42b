#include "app/script_edits.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "engine/scene_object.h"
#include "record/g_system.h"
#include "services/social/facebook_manager.h"
#include "services/social/offline_social_sdk.h"
#include "services/social/scripted_social_sdk.h"

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// "a.b.0" as the JSON pointer "/a/b/0"; the keys hold no '~' or '/' to escape.
Json::json_pointer PointerOf(const std::string& path) {
    std::string pointer;
    std::size_t begin = 0;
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

bool SameKind(const Json& field, const Json& value) {
    if (field.is_number_integer()) return value.is_number_integer();
    if (field.is_number()) return value.is_number();
    return field.type() == value.type();
}

template <typename T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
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
        Prefs::SetFloat(key, *number);
    } else {
        Prefs::SetString(key, value);
    }
}

bool SetSocialMode(const std::string& mode, std::string& error) {
    FacebookManager* facebook = FacebookManager::Instance();
    SocialSdk* current = facebook ? facebook->sdk.Get() : nullptr;
    if (current == nullptr) {
        error = "'social' needs the social network, and this scene has none";
        return false;
    }
    SceneObject& object = current->gameObject();
    if (mode == "offline") {
        auto* offline = object.GetComponent<OfflineSocialSdk>();
        if (offline == nullptr) offline = &object.AddComponent<OfflineSocialSdk>();
        facebook->sdk = Handle<SocialSdk>(offline);
        return true;
    }
    if (mode != "on" && mode != "decline") {
        error = "'social' needs on, decline or offline, not '" + mode + "'";
        return false;
    }
    auto* scripted = object.GetComponent<ScriptedSocialSdk>();
    if (scripted == nullptr) scripted = &object.AddComponent<ScriptedSocialSdk>();
    // The game has already started the network up through the SDK it had.
    scripted->initialized = true;
    if (mode == "on") {
        scripted->loginResult = LoginResult{"", false, R"({"access_token":"scripted"})"};
        scripted->tokenOnLogin = AccessToken{"10001", {"public_profile", "email"}};
        scripted->graphResult =
            GraphResult{"", R"({"name":"Test Player","email":"test@example.com"})"};
    } else {
        scripted->loginResult = LoginResult{"", true, R"({"cancelled":true})"};
        scripted->tokenOnLogin.reset();
    }
    facebook->sdk = Handle<SocialSdk>(static_cast<SocialSdk*>(scripted));
    return true;
}

}  // namespace hb
