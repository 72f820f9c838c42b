/*
 * Asks the network for the user's profile and copies the answer into the manager's public fields.
 * InitProfileInfo sends the query and, once ReadProfile has run, calls the callbacks, so they
 * already see the new values. An unreadable profile does not change the login code that is passed
 * on.
 */
#include <utility>

#include <nlohmann/json.hpp>

#include "services/development.h"
#include "services/social/facebook_manager.h"

namespace hb {

void FacebookManager::InitProfileInfo(LoginCallback loginCallback,
                                      std::optional<LoginResult> result, int code,
                                      std::function<void(const GraphResult&)> callback) {
    SocialSdk* s = Sdk();
    if (s == nullptr) return;
    Handle<FacebookManager> self(*this);
    s->Api(kProfileQuery, GraphMethod::Get,
           [self, loginCallback = std::move(loginCallback), result = std::move(result), code,
            callback = std::move(callback)](const GraphResult& graph) {
               FacebookManager* m = self.Get();
               if (m == nullptr) return;
               m->ReadProfile(graph);
               Development::Log("Init profile info " + m->UserDisplayName);
               if (callback) callback(graph);
               if (loginCallback) loginCallback(CallbackFromFacebook{code, result});
           });
}

// A field the answer lacks, or holds in another shape, leaves what was there.
void FacebookManager::ReadProfile(const GraphResult& graph) {
    // With exceptions off, bad text gives a discarded value, which is not an object. An empty
    // body, as a refused request brings, therefore ends in the warning below.
    const nlohmann::json json = nlohmann::json::parse(graph.rawResult, nullptr, false);
    if (!json.is_object()) {
        // The login itself went through, so its callback still hears of it; only the
        // profile stays as it was.
        Development::Log("FacebookManager: the profile answer is not a JSON object",
                         LogType::Warning);
        return;
    }
    // Returns whether the key is present, not whether it was usable: {"name":null} leaves
    // UserDisplayName alone yet counts as found.
    auto text = [](const nlohmann::json& parent, const char* key, std::string& out) {
        auto it = parent.find(key);
        if (it == parent.end()) return false;
        if (it->is_string()) out = it->get<std::string>();
        return true;
    };
    bool found = text(json, "name", UserDisplayName);
    // The call stands left of the ||, so the e-mail is read even when the name was already found.
    found = text(json, "email", UserEmail) || found;
    if (auto picture = json.find("picture"); picture != json.end()) {
        found = true;
        // On a value that is not an object find returns end(), so looking up before testing the
        // shape does no harm.
        if (auto data = picture->find("data");
            picture->is_object() && data != picture->end() && data->is_object()) {
            text(*data, "url", AvatarURL);
        }
    }
    if (auto cover = json.find("cover"); cover != json.end()) {
        found = true;
        if (cover->is_object()) text(*cover, "source", CoverURL);
    }
    if (found) IsUserInfoAvailable = true;
}

}  // namespace hb
