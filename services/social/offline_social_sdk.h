#pragma once

#include "services/social/social_sdk.h"

namespace hb {

// The social network of the desktop game, which has none: it initialises, nobody is ever
// logged in, and every login or graph request fails with a plain reason. The game's
// start-up runs through it exactly as it would against a real network.
class OfflineSocialSdk final : public SocialSdk {
public:
    static constexpr const char* kNoNetwork = "there is no social network on this build";

    bool IsInitialized() const override { return initialized_; }
    void Init(Done onInitComplete, VisibilityChanged onVisibilityChanged) override;
    void ActivateApp() override;
    bool IsLoggedIn() const override { return false; }
    std::optional<AccessToken> CurrentAccessToken() const override { return std::nullopt; }
    void RefreshCurrentAccessToken(Done done) override;
    void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogOut() override {}
    void Api(std::string path, GraphMethod method, GraphDone done,
             std::optional<GraphForm> form) override;

private:
    void FailLogin(LoginDone done);

    bool initialized_ = false;
};

}  // namespace hb
