/*
 * Carries out a script's `social` command on the game's social facade and reports the state of the
 * facade and its local network as JSON. Both entry points look the facade up afresh and go on only
 * when a LocalSocialNetwork stands behind it. A word naming a mode just changes that network's
 * setting, while the other words call the facade; all of those but logout pass a callback that
 * logs the outcome later.
 */
#include "app/script_social.h"

#include "engine/log.h"
#include "services/social/facebook_manager.h"
#include "services/social/local_social_network.h"

namespace hb {
namespace {

// Null when there is no facade, when its sdk is empty, or when it holds another kind of network,
// so callers need only test this one result.
LocalSocialNetwork* Network(FacebookManager* facebook) {
    return facebook ? dynamic_cast<LocalSocialNetwork*>(facebook->sdk.Get()) : nullptr;
}

// The closure owns its label, since the answer comes after the command has returned.
FacebookManager::LoginCallback Report(std::string what) {
    return [what = std::move(what)](const CallbackFromFacebook& c) {
        Log::Info("Social: " + what + " answered " + std::to_string(c.result_code));
    };
}

std::function<void(bool)> ReportSent(std::string what) {
    return [what = std::move(what)](bool sent) {
        Log::Info("Social: " + what + (sent ? " went through" : " did not go through"));
    };
}

}  // namespace

bool RunSocialCommand(const std::string& word, const std::string& text, const std::string& value,
                      std::string& error) {
    FacebookManager* facebook = FacebookManager::Instance();
    LocalSocialNetwork* network = Network(facebook);
    if (network == nullptr) {
        error = "'social' needs the local social network, and this scene has none";
        return false;
    }
    // Modes are tried first, so a word ModeNamed knows never reaches the requests below.
    if (std::optional<LocalSocialNetwork::Mode> mode = LocalSocialNetwork::ModeNamed(word)) {
        network->mode = *mode;
    } else if (word == "login") {
        facebook->FBLogin(Report("login"));
    } else if (word == "logout") {
        facebook->FBLogout();
    } else if (word == "publish") {
        facebook->RequestPublishAction(Report("publish permission"));
    } else if (word == "share") {
        facebook->TakeScreenshotToFeed(text, ReportSent("share"));
    } else if (word == "invite") {
        facebook->ShowFBInviteDialog(text, value, ReportSent("invite"));
    } else {
        error =
            "'social' needs one of on, decline, offline, login, logout, publish, share, "
            "invite, not '" +
            word + "'";
        return false;
    }
    // True means the word was known and acted on; a request may still fail later, which only the
    // log shows.
    return true;
}

nlohmann::ordered_json DumpSocial() {
    FacebookManager* facebook = FacebookManager::Instance();
    const LocalSocialNetwork* network = Network(facebook);
    if (network == nullptr) return nullptr;
    const LocalSocialState& state = network->state();
    const SocialAccount* account = state.LoggedIn();
    nlohmann::ordered_json out;
    out["mode"] = LocalSocialNetwork::ModeName(network->mode);
    // With nobody logged in, these two stay an empty string and an empty list rather than null.
    out["user"] = account ? account->id : std::string();
    out["permissions"] = account ? account->permissions : std::vector<std::string>();
    out["profile"] = facebook->IsUserInfoAvailable;
    out["name"] = facebook->UserDisplayName;
    out["posts"] = state.posts.size();
    out["invites"] = state.invites.size();
    return out;
}

}  // namespace hb
