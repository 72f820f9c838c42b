/*
 * Plays a social network on this machine, with accounts, permissions, posts and invitations held
 * in one LocalSocialState. Loaded fills that state on first use from the file or the seed, and the
 * operations that change it call Save afterwards. Requests go through Post, carrying the mode in
 * force when they were made, so a later change of mode does not alter a waiting one. Graph calls
 * pass from Api to Answer, which needs a logged-in account and picks a handler by path and method.
 * Failures come back as an error text in the result.
 */
#include "services/social/local_social_network.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/development.h"

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// The default handler throws on invalid UTF-8; replacing the bad bytes lets an answer with an odd
// name still go out.
std::string Dumped(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives nullopt. An empty one gives an empty string, which
    // Loaded then tries to parse like any other content.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "/me?fields=a,b.c(d)" is the path "me" and the fields "a,b.c(d)".
struct GraphPath {
    // Both are views into the string given to Split and must not outlive it.
    std::string_view path, fields;
};

GraphPath Split(std::string_view full) {
    if (full.starts_with('/')) full.remove_prefix(1);
    GraphPath parts{full, {}};
    if (const size_t query = full.find('?'); query != std::string_view::npos) {
        parts.path = full.substr(0, query);
        std::string_view rest = full.substr(query + 1);
        constexpr std::string_view kFields = "fields=";
        if (const size_t at = rest.find(kFields); at != std::string_view::npos) {
            rest = rest.substr(at + kFields.size());
            // Without a further '&' find returns npos, and substr then takes everything to the
            // end.
            parts.fields = rest.substr(0, rest.find('&'));
        }
    }
    return parts;
}

GraphResult Failure(std::string error) {
    return GraphResult{std::move(error), ""};
}

}  // namespace

// The match is exact and case-sensitive: "On" gives nullopt, leaving the fallback to the caller.
std::optional<LocalSocialNetwork::Mode> LocalSocialNetwork::ModeNamed(std::string_view name) {
    if (name == "on") return Mode::On;
    if (name == "decline") return Mode::Decline;
    if (name == "offline") return Mode::Offline;
    return std::nullopt;
}

const char* LocalSocialNetwork::ModeName(Mode mode) {
    switch (mode) {
        case Mode::On:
            return "on";
        case Mode::Decline:
            return "decline";
        case Mode::Offline:
            return "offline";
    }
    // Each mode returns above; this serves only a value outside the enum.
    return "on";
}

const LocalSocialState& LocalSocialNetwork::state() const {
    return Loaded();
}

// Read on first use, so the scene can name the file after adding the component.
LocalSocialState& LocalSocialNetwork::Loaded() const {
    if (loaded_) return state_;
    // Set before reading, so a file that fails to parse is not tried again on each access.
    loaded_ = true;
    std::string error;
    if (std::optional<std::string> text = file ? ReadAll(*file) : std::nullopt) {
        if (std::optional<LocalSocialState> read = LocalSocialState::FromJson(*text, error)) {
            state_ = std::move(*read);
            return state_;
        }
        // Kept aside rather than overwritten by the next save: it may be worth a look.
        std::filesystem::path aside = *file;
        aside += ".bad";
        std::error_code ec;
        std::filesystem::rename(*file, aside, ec);
        Log::Warning("Social: " + file->string() + " is unreadable (" + error +
                     "); starting a new network, the old file kept as " + aside.string());
    }
    // Reached when there is no file, it cannot be opened or its content was rejected. The seeded
    // state stays in memory until the first Save writes it.
    if (seed.empty()) return state_;
    if (std::optional<LocalSocialState> fresh = LocalSocialState::FromJson(seed, error)) {
        state_ = std::move(*fresh);
    } else {
        Log::Warning("Social: the network's starting accounts are unreadable: " + error);
    }
    return state_;
}

void LocalSocialNetwork::Save() {
    if (!file) return;
    // The text needs a name of its own because the byte view passed below points into it.
    const std::string text = Loaded().ToJson();
    std::string error;
    if (!WriteFileDurably(*file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                          error)) {
        Log::Warning("Social: " + error + "; this run's changes are not kept");
    }
}

void LocalSocialNetwork::Init(Done onInitComplete, VisibilityChanged) {
    Post([this, done = std::move(onInitComplete)] {
        // Set before the callback runs, so code called from it already finds the network
        // initialised.
        initialized_ = true;
        if (done) done();
    });
}

void LocalSocialNetwork::ActivateApp() {
    Development::Log("Social: app activation recorded");
}

std::optional<AccessToken> LocalSocialNetwork::CurrentAccessToken() const {
    const SocialAccount* account = state().LoggedIn();
    if (account == nullptr) return std::nullopt;
    // Built from the state on each call, so a permission granted by a login shows at once. That is
    // why RefreshCurrentAccessToken has nothing to fetch and only reports completion.
    return AccessToken{account->id, account->permissions};
}

void LocalSocialNetwork::RefreshCurrentAccessToken(Done done) {
    Post([done = std::move(done)] {
        if (done) done();
    });
}

void LocalSocialNetwork::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                  LoginDone done) {
    LogIn(std::move(permissions), std::move(done));
}

void LocalSocialNetwork::LogInWithPublishPermissions(std::vector<std::string> permissions,
                                                     LoginDone done) {
    LogIn(std::move(permissions), std::move(done));
}

void LocalSocialNetwork::LogIn(std::vector<std::string> permissions, LoginDone done) {
    Post([this, asked = mode, permissions = std::move(permissions), done = std::move(done)] {
        LoginResult result;
        if (asked == Mode::Offline) {
            result.error = kOffline;
        } else if (asked == Mode::Decline) {
            // FacebookManager turns this into code -100, for a login as for a publish request.
            result.cancelled = true;
            result.rawResult = R"({"cancelled":true})";
        } else {
            result = AcceptLogin(permissions);
        }
        // The result lives on this lambda's stack, so a receiver that wants it later has to copy
        // it.
        if (done) done(&result);
    });
}

// The dialog logs in whoever is logged in already, else the machine's owner: the first account.
LoginResult LocalSocialNetwork::AcceptLogin(const std::vector<std::string>& permissions) {
    LocalSocialState& s = Loaded();
    // A stored user id that matches no account gives null here and falls back to the first
    // account, just as an empty id does.
    SocialAccount* account = s.user.empty() ? nullptr : s.Find(s.user);
    if (account == nullptr && !s.accounts.empty()) account = &s.accounts.front();
    if (account == nullptr) return LoginResult{"there is no account on this network", false, ""};
    // Permissions add up over logins without duplicates: an account holding "email" that is asked
    // for "email" and "user_friends" ends with those two.
    for (const std::string& p : permissions) {
        if (!account->HasPermission(p)) account->permissions.push_back(p);
    }
    s.user = account->id;
    Save();
    // The raw answer must not be empty: the facade reads an accepted login without one as -1, not
    // as success.
    Json raw;
    raw["access_token"] = "local-" + account->id;
    raw["user_id"] = account->id;
    raw["granted_permissions"] = account->permissions;
    raw["declined_permissions"] = Json::array();
    return LoginResult{"", false, Dumped(raw)};
}

void LocalSocialNetwork::LogOut() {
    LocalSocialState& s = Loaded();
    // Nobody is logged in, so the file is not rewritten. A real logout clears only the user; the
    // account keeps its permissions for the next login.
    if (s.user.empty()) return;
    s.user.clear();
    Save();
}

void LocalSocialNetwork::Api(std::string path, GraphMethod method, GraphDone done,
                             std::optional<GraphForm> form) {
    Post([this, asked = mode, path = std::move(path), method, form = std::move(form),
          done = std::move(done)] {
        const GraphResult result =
            asked == Mode::Offline ? Failure(kOffline) : Answer(path, method, form);
        // The facade passes a post's outcome on as a bare yes or no; the reason is here.
        if (!result.error.empty())
            Development::Log("Social: " + path + " refused: " + result.error);
        if (done) done(result);
    });
}

GraphResult LocalSocialNetwork::Answer(const std::string& fullPath, GraphMethod method,
                                       const std::optional<GraphForm>& form) {
    // The handlers work on an account owned by the state, so they must not add or remove accounts
    // while they use it.
    const SocialAccount* account = state().LoggedIn();
    if (account == nullptr) return Failure(kNoToken);
    const GraphPath parts = Split(fullPath);
    // Path and method must both match: reading "me/photos" with Get falls through to the
    // unknown-path error.
    if (parts.path == "me" && method == GraphMethod::Get) return Profile(*account, parts.fields);
    if (parts.path == "me/friends" && method == GraphMethod::Get) return Friends(*account);
    if (parts.path == "me/photos" && method == GraphMethod::Post) return PostPhoto(*account, form);
    return Failure("(#2500) Unknown path components: /" + std::string(parts.path));
}

// The fields asked for, as the network writes them; the e-mail only with its permission, and
// no cover for an account without one.
GraphResult LocalSocialNetwork::Profile(const SocialAccount& account,
                                        std::string_view fields) const {
    Json json;
    json["id"] = account.id;
    // A query without fields answers with the id and the name.
    if (fields.empty()) fields = "name";
    while (!fields.empty()) {
        // Takes one field per pass and cuts its modifiers: "name,picture.type(large)" gives
        // "name", then "picture.type(large)", shortened at the dot to "picture". The last field
        // has no comma, which empties the rest and ends the loop. Unknown names are skipped
        // without an error.
        const size_t comma = fields.find(',');
        std::string_view field = fields.substr(0, comma);
        fields = comma == std::string_view::npos ? std::string_view() : fields.substr(comma + 1);
        field = field.substr(0, field.find_first_of(".("));
        if (field == "name") {
            json["name"] = account.name;
        } else if (field == "email" && account.HasPermission("email")) {
            json["email"] = account.email;
        } else if (field == "picture") {
            json["picture"] = {{"data", {{"url", account.picture}}}};
        } else if (field == "cover" && !account.cover.empty()) {
            json["cover"] = {{"source", account.cover}};
        }
    }
    return GraphResult{"", Dumped(json)};
}

GraphResult LocalSocialNetwork::Friends(const SocialAccount& account) const {
    if (!account.HasPermission("user_friends"))
        return Failure("(#200) Requires the user_friends permission");
    Json data = Json::array();
    for (const std::string& id : account.friends) {
        const SocialAccount* f = state().Find(id);
        // A friend id without an account here is still listed, with an empty name, so the list
        // keeps its length.
        data.push_back({{"id", id}, {"name", f ? f->name : std::string()}});
    }
    return GraphResult{"", Dumped(Json{{"data", std::move(data)}})};
}

GraphResult LocalSocialNetwork::PostPhoto(const SocialAccount& account,
                                          const std::optional<GraphForm>& form) {
    if (!account.HasPermission("publish_actions"))
        return Failure("(#200) Requires the publish_actions permission");
    const GraphForm::File* image = nullptr;
    if (form) {
        for (const GraphForm::File& f : form->files) {
            // With several files named "image" the last one is used.
            if (f.field == "image") image = &f;
        }
    }
    if (image == nullptr || image->bytes.empty())
        return Failure("(#324) Requires upload file: the form has no 'image'");
    LocalSocialState& s = Loaded();
    SocialPost post;
    // Ids count up from 1: after three posts the next is "4", stored as photo_4.png. This relies
    // on posts not being removed, or an id and its file name would come round again.
    post.id = std::to_string(s.posts.size() + 1);
    post.user = account.id;
    post.bytes = image->bytes.size();
    // The form is known to exist here, since the image was found in it.
    for (const auto& [name, value] : form->fields) {
        if (name == "message") post.message = value;
    }
    // The picture is written before the post is recorded, so a failed write leaves no post
    // pointing to a missing file. The path is kept relative to the state file's folder, which lets
    // the two move together. Without a state file only the byte count is kept.
    if (file) {
        const std::filesystem::path relative =
            std::filesystem::path(kPhotoFolder) / ("photo_" + post.id + ".png");
        std::string error;
        if (!WriteFileDurably(file->parent_path() / relative, image->bytes, error))
            return Failure("the photo could not be stored: " + error);
        post.file = relative.string();
    }
    s.posts.push_back(post);
    Save();
    Development::Log("Social: " + account.id + " posted photo " + post.id + " (" +
                     std::to_string(post.bytes) + " bytes)");
    return GraphResult{"", Dumped(Json{{"id", post.id}, {"post_id", account.id + "_" + post.id}})};
}

void LocalSocialNetwork::AppInvite(std::string url, std::string imageUrl, LoginDone done) {
    Post([this, asked = mode, url = std::move(url), imageUrl = std::move(imageUrl),
          done = std::move(done)] {
        LoginResult result;
        if (asked == Mode::Offline) {
            result.error = kOffline;
        } else if (asked == Mode::Decline) {
            result.cancelled = true;
            result.rawResult = R"({"didComplete":false})";
        } else {
            result = Invite(url, imageUrl);
        }
        if (done) done(&result);
    });
}

// Everyone on the user's friend list is invited; a user with none sends nothing, which the
// dialog still reports as done.
LoginResult LocalSocialNetwork::Invite(const std::string& url, const std::string& imageUrl) {
    LocalSocialState& s = Loaded();
    const SocialAccount* account = s.LoggedIn();
    // The raw answer may stay empty here because the facade looks at the error first.
    if (account == nullptr) return LoginResult{kNoToken, false, ""};
    // Adding to the invitations does not move the accounts, so the account pointer stays good for
    // the answer below.
    s.invites.push_back({account->id, url, imageUrl, account->friends});
    Save();
    return LoginResult{"", false,
                       Dumped(Json{{"didComplete", true}, {"invited", account->friends}})};
}

}  // namespace hb
