#pragma once

#include <string>
#include <vector>

#include "services/social/social_sdk.h"

namespace hb {

// A social SDK for tests: answers as the test says, one frame (or DeliverPending) later, and
// records every request.
class ScriptedSocialSdk final : public SocialSdk {
public:
    struct Request {
        std::string path;
        GraphMethod method;
        std::optional<GraphForm> form;
    };

    // The answers.
    bool initialized = false;                // already initialised before the game asks
    std::optional<AccessToken> token;        // present: a user is logged in
    std::optional<LoginResult> loginResult;  // none: the SDK answers with no result object
    GraphResult graphResult;                 // the answer to every graph request
    // Present: a login that succeeds leaves this user logged in, as a real one would.
    std::optional<AccessToken> tokenOnLogin;

    // What was asked.
    int inits = 0;
    int activations = 0;
    int refreshes = 0;
    int logouts = 0;
    std::vector<std::vector<std::string>> readLogins;
    std::vector<std::vector<std::string>> publishLogins;
    std::vector<Request> requests;
    std::vector<std::pair<std::string, std::string>> invites;  // url, image url

    bool IsInitialized() const override { return initialized; }
    void Init(Done onInitComplete, VisibilityChanged onVisibilityChanged) override;
    void ActivateApp() override { ++activations; }
    bool IsLoggedIn() const override { return token.has_value(); }
    std::optional<AccessToken> CurrentAccessToken() const override { return token; }
    void RefreshCurrentAccessToken(Done done) override;
    void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogOut() override;
    void Api(std::string path, GraphMethod method, GraphDone done,
             std::optional<GraphForm> form) override;
    // Answered with loginResult.
    void AppInvite(std::string url, std::string imageUrl, LoginDone done) override;

private:
    void Answer(LoginDone done);
};

}  // namespace hb
