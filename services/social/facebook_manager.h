#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"
#include "framework/singletons/singleton_mono.h"
#include "services/social/social_sdk.h"

namespace hb {

// The outcome of a login or a publish-permission request.
//   1     logged in and the profile read, or the permission granted
//   -1    the network answered with an empty response
//   -100  the user cancelled
//   -101  no response object (login)      -102  an error response (login)
//   -103  no response object (publish)    -104  an error response (publish)
struct CallbackFromFacebook {
    int result_code = 0;
    std::optional<LoginResult> result;
};

// The game's facade over the social network. The game only initialises it at start-up;
// login, the publish permission and photo posting are there for screens that want them.
// Everything runs on the main thread.
class FacebookManager : public SingletonMono<FacebookManager> {
public:
    using LoginCallback = std::function<void(const CallbackFromFacebook&)>;
    using PostCallback = std::function<void(bool posted)>;
    using InviteCallback = std::function<void(bool sent)>;
    // The screen as PNG bytes; none, with the reason in `why`, when it cannot be read. Set by
    // whoever draws the frames.
    using ScreenCapture = std::function<std::optional<std::vector<uint8_t>>(std::string& why)>;

    static constexpr const char* kProfileQuery = "/me?fields=name,picture.type(large),email,cover";
    static constexpr const char* kPhotosPath = "me/photos";
    static constexpr const char* kPhotoFileName = "tavrell.png";

    // Set in the scene.
    Handle<SocialSdk> sdk;
    ScreenCapture captureScreenPng;

    // Raised once the network has initialised.
    std::function<void()> onSuccedInitFB;
    // Receives the outcome of the last login or permission request. It is kept after use,
    // so a later answer without a new callback reaches this one.
    LoginCallback callbackLogin;

    bool IsUserInfoAvailable = false;
    std::string AvatarURL, UserDisplayName, UserEmail, CoverURL;

    const std::vector<std::string>& Friends() const { return m_friends; }
    bool HasFriends() const { return !m_friends.empty(); }
    // The token's user once a profile has been read; empty before.
    std::string UserID() const;

    void Init();
    // Initialises first when needed.
    bool IsLogin();
    // Without an initialised network the callback is stored and nothing more happens.
    void FBLogin(LoginCallback callback);
    bool CheckHavePublishActionPermision() const;
    void RequestPublishAction(LoginCallback publishActionCallback = nullptr);
    void FBLogout();
    // Opens the network's invite dialog for the game at `url` with the picture at `imageurl`;
    // the callback hears whether the invitations went out.
    void ShowFBInviteDialog(std::string url, std::string imageurl,
                            InviteCallback callback = nullptr);

    // Posting a PNG with a message to the user's photos. Each callback is told whether the
    // network took the post.
    void ShareScreenRoutine(std::vector<uint8_t> png, std::string message, PostCallback callback);
    void ShareFeedWithScreenShotWait(std::string message, PostCallback callback, float time);
    void TakeScreenshotToFeed(std::string message, PostCallback callback);
    // Waits one scaled second whatever `time` says, then posts the bytes.
    void ShareFeedWithScreenShot(std::string message, std::vector<uint8_t> screenshot,
                                 PostCallback callback, float time);

    // Seconds the posting routines wait.
    static constexpr float kShareScreenDelay = 0.05f;
    static constexpr float kShareScreenshotDelay = 1;

private:
    void OnInitComplete();
    void CallbackFBLogin(const LoginResult* result);
    void CallbackPublishAction(const LoginResult* result);
    void InitProfileInfo(LoginCallback loginCallback, std::optional<LoginResult> result, int code,
                         std::function<void(const GraphResult&)> callback);
    void ReadProfile(const GraphResult& graph);
    // Posts the bytes; `logLine` writes the network's raw answer at that level, or none.
    enum class ResultLine { None, Plain, Error };
    void PostPhoto(std::vector<uint8_t> png, std::string message, PostCallback callback,
                   ResultLine line);
    SocialSdk* Sdk() const;

    Routine IShareScreen(std::vector<uint8_t> png, std::string message, PostCallback callback);
    Routine IShareFeedWait(std::string message, PostCallback callback, float time);
    Routine ITakeScreenshotToFeed(std::string message, PostCallback callback);
    Routine IShareFeed(std::string message, std::vector<uint8_t> screenshot, PostCallback callback);

    // Nothing fills the friend list; it is kept for screens that would.
    std::vector<std::string> m_friends;
};

}  // namespace hb
