#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace hb {

// A login or permission request's answer. The SDK may also answer with no result at all.
struct LoginResult {
    std::string error;  // empty unless the request failed
    bool cancelled = false;
    std::string rawResult;
};

// A graph request's answer.
struct GraphResult {
    std::string error;  // empty unless the request failed
    std::string rawResult;
};

// The logged-in user's token.
struct AccessToken {
    std::string userId;
    std::vector<std::string> permissions;

    bool HasPermission(std::string_view permission) const;
    // {"user_id":"…","permissions":"email,user_friends"}: the permissions as one
    // comma-joined text, as the network writes them.
    std::string ToJson() const;
};

// A multipart form for an upload: text fields and files.
struct GraphForm {
    struct File {
        std::string field;
        std::string fileName;
        std::vector<uint8_t> bytes;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<File> files;
};

enum class GraphMethod { Get, Post };

// The social-network SDK as the game sees it. Every answer is delivered from the SDK's
// Update, between the game's own steps and on the main thread, never inside the call that
// asked for it.
class SocialSdk : public Component {
public:
    using Done = std::function<void()>;
    using VisibilityChanged = std::function<void(bool isShown)>;
    // A null result is the SDK answering with no result object.
    using LoginDone = std::function<void(const LoginResult*)>;
    using GraphDone = std::function<void(const GraphResult&)>;

    virtual bool IsInitialized() const = 0;
    virtual void Init(Done onInitComplete, VisibilityChanged onVisibilityChanged) = 0;
    // Records that the app was opened, for the network's install statistics.
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    virtual void RefreshCurrentAccessToken(Done done) = 0;
    virtual void LogInWithReadPermissions(std::vector<std::string> permissions, LoginDone done) = 0;
    virtual void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                             LoginDone done) = 0;
    virtual void LogOut() = 0;
    // A graph request; the form, when given, is sent as multipart.
    virtual void Api(std::string path, GraphMethod method, GraphDone done,
                     std::optional<GraphForm> form = std::nullopt) = 0;
    // The invite dialog: the user invites friends to the game at `url`, shown with the picture
    // at `imageUrl`. Answered like a login: cancelled when the user closes the dialog.
    virtual void AppInvite(std::string url, std::string imageUrl, LoginDone done) = 0;

    void Update() override { DeliverPending(); }
    // Delivers the answers posted before this call; those posted meanwhile wait.
    void DeliverPending();

protected:
    SocialSdk() = default;
    void Post(std::function<void()> answer);

private:
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;
};

}  // namespace hb
