/*
 * Writes the token as JSON and holds the queue through which the SDKs' answers reach their
 * callbacks.
 */
#include "services/social/social_sdk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace hb {

bool AccessToken::HasPermission(std::string_view permission) const {
    return std::find(permissions.begin(), permissions.end(), permission) != permissions.end();
}

std::string AccessToken::ToJson() const {
    std::string joined;
    for (const std::string& p : permissions) {
        if (!joined.empty()) joined += ',';
        joined += p;
    }
    nlohmann::ordered_json json;
    json["user_id"] = userId;
    json["permissions"] = joined;
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void SocialSdk::Post(std::function<void()> answer) {
    pending_.push_back(std::move(answer));
}

void SocialSdk::DeliverPending() {
    if (pending_.empty()) return;
    // After the swap, an answer that posts another adds to `pending_`, so the loop's vector does
    // not grow under it and the newcomer waits for the next delivery.
    delivering_.swap(pending_);
    for (auto& answer : delivering_) answer();
    delivering_.clear();
}

}  // namespace hb
