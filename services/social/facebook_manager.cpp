/*
 * Passes the game's requests to the social SDK and turns each answer into a result code or a yes
 * or no. Callbacks that need this component capture a Handle and look it up again, because the
 * answer may come after the component is gone. Login and publish requests share callbackLogin, so
 * a new request with a callback replaces the receiver of one still waiting. A login that succeeds
 * goes through InitProfileInfo first, so its callback runs after the profile answer.
 */
#include "services/social/facebook_manager.h"

#include <utility>

#include "engine/log.h"
#include "services/development.h"

namespace hb {
namespace {

// Login and publish answers, classified as the two requests read them.
struct Classified {
    int code;
    std::string line;  // empty for none
};

}  // namespace

SocialSdk* FacebookManager::Sdk() const {
    SocialSdk* s = sdk.Get();
    if (s == nullptr)
        Log::Error("FacebookManager: no social SDK is set; build one with the services");
    return s;
}

void FacebookManager::Init() {
    SocialSdk* s = Sdk();
    if (s == nullptr) return;
    // A repeated call only reports the activation: onSuccedInitFB is not raised again and the
    // token is not refreshed.
    if (s->IsInitialized()) {
        Development::Log("FacebookManager: already initialised", LogType::Error);
        s->ActivateApp();
        return;
    }
    Handle<FacebookManager> self(*this);
    s->Init(
        [self] {
            if (FacebookManager* m = self.Get()) m->OnInitComplete();
        },
        [](bool) {});
}

void FacebookManager::OnInitComplete() {
    SocialSdk* s = Sdk();
    if (s == nullptr) return;
    s->ActivateApp();
    if (onSuccedInitFB) onSuccedInitFB();
    Handle<FacebookManager> self(*this);
    // The login state is read after the refresh, not before it. The profile is then loaded
    // quietly: with both callbacks null, the -1 reaches nobody.
    s->RefreshCurrentAccessToken([self] {
        FacebookManager* m = self.Get();
        SocialSdk* social = m ? m->sdk.Get() : nullptr;
        if (social != nullptr && social->IsLoggedIn())
            m->InitProfileInfo(nullptr, std::nullopt, -1, nullptr);
    });
}

bool FacebookManager::IsLogin() {
    SocialSdk* s = Sdk();
    if (s == nullptr) return false;
    // Init may finish later, so the value returned is what the SDK knows at this moment; a caller
    // may have to ask again.
    if (!s->IsInitialized()) Init();
    return s->IsLoggedIn();
}

void FacebookManager::FBLogin(LoginCallback callback) {
    // Stored before the checks, so an empty callback clears the earlier one. RequestPublishAction
    // differs: without a callback it keeps the one it has.
    callbackLogin = std::move(callback);
    SocialSdk* s = Sdk();
    if (s == nullptr || !s->IsInitialized()) return;
    Handle<FacebookManager> self(*this);
    s->LogInWithReadPermissions({"email", "user_friends"}, [self](const LoginResult* result) {
        if (FacebookManager* m = self.Get()) m->CallbackFBLogin(result);
    });
}

void FacebookManager::CallbackFBLogin(const LoginResult* result) {
    // Code 1 stands unless a test below replaces it. Null is tested first because the others
    // dereference the result, and an error outranks a cancel: an answer with both set gives -102,
    // not -100.
    Classified c{1, ""};
    if (result == nullptr) {
        c = {-101, "#101 Null Response"};
    } else if (!result->error.empty()) {
        c = {-102, "#102 Error Response: " + result->error};
    } else if (result->cancelled) {
        c = {-100, "#100 Cancelled Response: " + result->rawResult};
    } else if (result->rawResult.empty()) {
        c = {-1, ""};
    }
    // The pointer is good only while this callback runs, but the profile answer may come later, so
    // the result is copied.
    std::optional<LoginResult> copy;
    if (result != nullptr) copy = *result;
    if (c.code == 1) {
        if (callbackLogin) InitProfileInfo(callbackLogin, std::move(copy), 1, nullptr);
        return;
    }
    if (!c.line.empty()) Development::Log(c.line);
    if (callbackLogin) callbackLogin(CallbackFromFacebook{c.code, std::move(copy)});
}

bool FacebookManager::CheckHavePublishActionPermision() const {
    // Read straight from the handle, not through Sdk(), so merely asking does not log an error
    // when no SDK is set.
    SocialSdk* s = sdk.Get();
    const std::optional<AccessToken> token = s ? s->CurrentAccessToken() : std::nullopt;
    return token && token->HasPermission("publish_actions");
}

void FacebookManager::RequestPublishAction(LoginCallback publishActionCallback) {
    if (publishActionCallback) callbackLogin = std::move(publishActionCallback);
    SocialSdk* s = Sdk();
    if (s == nullptr) return;
    Handle<FacebookManager> self(*this);
    s->LogInWithPublishPermissions({"publish_actions"}, [self](const LoginResult* result) {
        if (FacebookManager* m = self.Get()) m->CallbackPublishAction(result);
    });
}

void FacebookManager::CallbackPublishAction(const LoginResult* result) {
    Classified c{1, ""};
    LogType type = LogType::Log;
    if (result == nullptr) {
        c = {-103, "#103 Null Response"};
    } else if (!result->error.empty()) {
        c = {-104, "#104 Error Response: " + result->error};
        type = LogType::Error;
    } else if (result->cancelled) {
        c = {-100, "Cancelled Response: " + result->rawResult};
    } else if (result->rawResult.empty()) {
        c = {-1, "Empty Response"};
    }
    if (!c.line.empty()) Development::Log(c.line, type);
    std::optional<LoginResult> copy;
    if (result != nullptr) copy = *result;
    // Success goes out at once with code 1; unlike a login, no profile is read first.
    if (callbackLogin) callbackLogin(CallbackFromFacebook{c.code, std::move(copy)});
}

void FacebookManager::FBLogout() {
    // Cleared even without an SDK, so UserID is empty from here on. The name, e-mail and picture
    // strings keep their last values.
    IsUserInfoAvailable = false;
    if (SocialSdk* s = Sdk()) s->LogOut();
}

void FacebookManager::ShowFBInviteDialog(std::string url, std::string imageurl,
                                         InviteCallback callback) {
    SocialSdk* s = Sdk();
    if (s == nullptr) {
        if (callback) callback(false);
        return;
    }
    // The lambda captures the callback but not this component, so the answer is delivered even if
    // the manager has gone.
    s->AppInvite(std::move(url), std::move(imageurl),
                 [callback = std::move(callback)](const LoginResult* result) {
                     bool sent = false;
                     if (result == nullptr) {
                         Development::Log("Invite: Null Response");
                     } else if (!result->error.empty()) {
                         Development::Log("Invite: Error Response: " + result->error,
                                          LogType::Error);
                     } else if (result->cancelled) {
                         Development::Log("Invite: Cancelled Response: " + result->rawResult);
                     } else {
                         sent = true;
                         Development::Log("Invite: sent " + result->rawResult);
                     }
                     if (callback) callback(sent);
                 });
}

std::string FacebookManager::UserID() const {
    if (!IsUserInfoAvailable) return {};
    SocialSdk* s = sdk.Get();
    const std::optional<AccessToken> token = s ? s->CurrentAccessToken() : std::nullopt;
    return token ? token->userId : std::string();
}

}  // namespace hb
