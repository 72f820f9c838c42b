/*
 * Turns the remembered state into a JSON document and back, and puts bytes on the disk. Reading is
 * all or nothing: the helpers fill a new state and return false at the first value of the wrong
 * type, upon which FromJson gives a reason and drops what was read so far. An absent key is no
 * error by itself and leaves the field's default. ToJson returns text only, and WriteFileDurably
 * takes bytes of any format, so a caller joins the two to save.
 */
#include "services/social/local_social_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// Reads key as text (absent: left as it is); false when it holds something else.
bool Text(const Json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Appends as it reads, so after false `out` may still hold the items before the bad one.
bool Texts(const Json& object, const char* key, std::vector<std::string>& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    for (const Json& item : *it) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// The entries of an array of objects, each read by `read`; false at the first bad one.
template <typename T, typename Read>
bool Objects(const Json& json, const char* key, std::vector<T>& out, Read read) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) return false;
    for (const Json& item : *it) {
        // A new value for each item, so a key missing from one entry gets its default and not the
        // text of the entry before.
        T value;
        if (!item.is_object() || !read(item, value)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

// Reads errno, so call it straight after the failed call, before a close or remove can overwrite
// the reason.
std::string ErrnoText(const char* what, const std::filesystem::path& file) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

}  // namespace

bool SocialAccount::HasPermission(std::string_view permission) const {
    return std::find(permissions.begin(), permissions.end(), permission) != permissions.end();
}

// The first match wins when two accounts share an id, which FromJson does not refuse. The pointer
// leads into `accounts`, so adding or removing an account may leave it dangling.
SocialAccount* LocalSocialState::Find(std::string_view id) {
    for (SocialAccount& a : accounts) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

const SocialAccount* LocalSocialState::Find(std::string_view id) const {
    // The search changes nothing, so casting const away only shares the loop; the result is const
    // again on return.
    return const_cast<LocalSocialState*>(this)->Find(id);
}

std::optional<LocalSocialState> LocalSocialState::FromJson(const std::string& text,
                                                           std::string& error) {
    // With exceptions turned off, bad syntax gives a discarded value. That is not an object, so
    // broken text and a document such as [1] both end in the error below.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    LocalSocialState state;
    const bool accounts = Objects(json, "accounts", state.accounts, [](const Json& j, auto& a) {
        // Text accepts an absent key, so the id is tested for emptiness after it is read:
        // {"name":"A"} passes the read, leaves the id empty and is refused.
        return Text(j, "id", a.id) && !a.id.empty() && Text(j, "name", a.name) &&
               Text(j, "email", a.email) && Text(j, "picture", a.picture) &&
               Text(j, "cover", a.cover) && Texts(j, "friends", a.friends) &&
               Texts(j, "permissions", a.permissions);
    });
    if (!accounts) {
        error = "'accounts' must be objects, each with a non-empty text 'id'";
        return std::nullopt;
    }
    const bool posts = Objects(json, "posts", state.posts, [](const Json& j, auto& p) {
        auto bytes = j.find("bytes");
        if (bytes != j.end()) {
            // Takes whole numbers from zero up: -1 and 2.5 are refused, and an absent key leaves
            // 0.
            if (!bytes->is_number_unsigned()) return false;
            p.bytes = bytes->get<uint64_t>();
        }
        return Text(j, "id", p.id) && Text(j, "user", p.user) && Text(j, "message", p.message) &&
               Text(j, "file", p.file);
    });
    const bool invites = Objects(json, "invites", state.invites, [](const Json& j, auto& i) {
        return Text(j, "user", i.user) && Text(j, "url", i.url) &&
               Text(j, "imageUrl", i.imageUrl) && Texts(j, "to", i.to);
    });
    if (!posts || !invites || !Text(json, "user", state.user)) {
        error = "'user' must be text, 'posts' and 'invites' arrays of objects";
        return std::nullopt;
    }
    // A login whose account has gone is no login.
    if (!state.user.empty() && state.Find(state.user) == nullptr) state.user.clear();
    return state;
}

std::string LocalSocialState::ToJson() const {
    Json json;
    // Set before the loop so that having no accounts is written as [] and the key is still there.
    json["accounts"] = Json::array();
    for (const SocialAccount& a : accounts) {
        json["accounts"].push_back({{"id", a.id},
                                    {"name", a.name},
                                    {"email", a.email},
                                    {"picture", a.picture},
                                    {"cover", a.cover},
                                    {"friends", a.friends},
                                    {"permissions", a.permissions}});
    }
    json["user"] = user;
    json["posts"] = Json::array();
    for (const SocialPost& p : posts) {
        json["posts"].push_back({{"id", p.id},
                                 {"user", p.user},
                                 {"message", p.message},
                                 {"file", p.file},
                                 {"bytes", p.bytes}});
    }
    json["invites"] = Json::array();
    for (const SocialInvite& i : invites) {
        json["invites"].push_back(
            {{"user", i.user}, {"url", i.url}, {"imageUrl", i.imageUrl}, {"to", i.to}});
    }
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // and nothing would be saved.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteFileDurably(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                      std::string& error) {
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the open below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    // Appended to the whole name, so social.json becomes social.json.tmp in the same folder. The
    // rename then stays within one directory.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = ErrnoText("cannot create", temporary);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked. Of 10000 bytes, if 4096 are taken, the next
        // round starts at offset 4096 and asks for 5904.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = ErrnoText("cannot write", temporary);
            ::close(fd);
            std::filesystem::remove(temporary, ec);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // Must come before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        error = ErrnoText("cannot flush", temporary);
        ::close(fd);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = ErrnoText("cannot replace", file);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename itself lives in the folder; flush that too, or a crash may undo it.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // The new file is already in place, so a folder that cannot be opened or flushed does not turn
    // the result into a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace hb
