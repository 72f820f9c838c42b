#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/social/local_social_state.h"
#include "services/social/social_sdk.h"

namespace hb {

// The social network of the desktop game: a small one that lives on this machine. Its
// accounts, who is logged in, what the game may do for them, the photos they posted and the
// invitations they sent are kept in `file` (the photos as PNG files beside it), so a login
// lasts from one run to the next. The dialogs a real network would show are answered by the
// mode: `On` the user accepts, `Decline` the user closes them, `Offline` nothing answers.
//
// A network that has never run starts with the accounts of `seed`. Answers are delivered one
// Update after the request, with the mode the request was made under.
class LocalSocialNetwork final : public SocialSdk {
public:
    enum class Mode { On, Decline, Offline };

    static constexpr const char* kFileName = "social.json";
    static constexpr const char* kPhotoFolder = "social_photos";
    static constexpr const char* kOffline = "the social network cannot be reached (offline)";
    static constexpr const char* kNoToken =
        "(#2500) An active access token must be used to query information about the current user";

    // Set in the scene. No file: the network forgets everything at exit.
    std::optional<std::filesystem::path> file;
    std::string seed;  // a state document: the accounts a new network starts with
    Mode mode = Mode::On;

    static std::optional<Mode> ModeNamed(std::string_view name);
    static const char* ModeName(Mode mode);

    const LocalSocialState& state() const;

    bool IsInitialized() const override { return initialized_; }
    void Init(Done onInitComplete, VisibilityChanged onVisibilityChanged) override;
    void ActivateApp() override;
    bool IsLoggedIn() const override { return state().LoggedIn() != nullptr; }
    std::optional<AccessToken> CurrentAccessToken() const override;
    void RefreshCurrentAccessToken(Done done) override;
    void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginDone done) override;
    void LogOut() override;
    void Api(std::string path, GraphMethod method, GraphDone done,
             std::optional<GraphForm> form) override;
    void AppInvite(std::string url, std::string imageUrl, LoginDone done) override;

private:
    LocalSocialState& Loaded() const;
    // Writes the state; a failure is logged and the state kept in memory.
    void Save();
    void LogIn(std::vector<std::string> permissions, LoginDone done);
    LoginResult AcceptLogin(const std::vector<std::string>& permissions);
    GraphResult Answer(const std::string& path, GraphMethod method,
                       const std::optional<GraphForm>& form);
    GraphResult Profile(const SocialAccount& account, std::string_view fields) const;
    GraphResult Friends(const SocialAccount& account) const;
    GraphResult PostPhoto(const SocialAccount& account, const std::optional<GraphForm>& form);
    LoginResult Invite(const std::string& url, const std::string& imageUrl);

    bool initialized_ = false;
    mutable bool loaded_ = false;
    mutable LocalSocialState state_;
};

}  // namespace hb
