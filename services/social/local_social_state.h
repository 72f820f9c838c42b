#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hb {

// One member of the local social network.
struct SocialAccount {
    std::string id, name, email, picture, cover;
    std::vector<std::string> friends;      // account ids
    std::vector<std::string> permissions;  // granted to this game

    bool HasPermission(std::string_view permission) const;
};

// A photo posted to a user's photos. The picture itself is a file of its own beside the
// state, named by `file` relative to the state's folder (empty when kept in memory only).
struct SocialPost {
    std::string id, user, message, file;
    uint64_t bytes = 0;
};

// An invitation sent from the invite dialog to every friend of the user.
struct SocialInvite {
    std::string user, url, imageUrl;
    std::vector<std::string> to;
};

// Everything the local social network remembers between runs: who is on it, who is logged in
// on this machine, what the game was allowed to do, and what it posted.
struct LocalSocialState {
    std::vector<SocialAccount> accounts;
    std::string user;  // the logged-in account's id; empty when nobody is
    std::vector<SocialPost> posts;
    std::vector<SocialInvite> invites;

    SocialAccount* Find(std::string_view id);
    const SocialAccount* Find(std::string_view id) const;
    const SocialAccount* LoggedIn() const { return user.empty() ? nullptr : Find(user); }

    // None, with the reason, for text that is not a state document.
    static std::optional<LocalSocialState> FromJson(const std::string& text, std::string& error);
    std::string ToJson() const;
};

// Writes the bytes so that a crash leaves either the old file or the new one, never a torn
// one: a temporary file beside it, flushed to the disk, then renamed over it.
bool WriteFileDurably(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                      std::string& error);

}  // namespace hb
