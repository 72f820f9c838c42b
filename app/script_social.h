#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace hb {

// A script's `social` command against the game's social facade and its local network:
//   on, decline, offline      how the network answers the requests made from now on
//   login, logout, publish    FBLogin, FBLogout, RequestPublishAction
//   share [MESSAGE]           TakeScreenshotToFeed: the current frame posted with MESSAGE
//   invite URL [IMAGE_URL]    ShowFBInviteDialog
// The answers arrive over the next frames; each outcome is a log line "Social: ...". False,
// with the reason in `error`, when the scene has no network or the word is not one of these.
// `text` is the rest of the line after the word, `value` the invite's picture.
bool RunSocialCommand(const std::string& word, const std::string& text, const std::string& value,
                      std::string& error);

// The dump's `social` field: the network's mode, who is logged in and what the game may do
// for them, what the facade has read of the profile, and how much was posted and sent. Null
// when the scene has no local network.
nlohmann::ordered_json DumpSocial();

}  // namespace hb
