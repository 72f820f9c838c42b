/*
 * Records each request at once and posts its answer for a later delivery. The login, invite and
 * graph answers are copied when asked, so a test may change them for the next request without
 * altering those still waiting.
 */
#include "services/social/scripted_social_sdk.h"

#include <utility>

namespace hb {

void ScriptedSocialSdk::Init(Done onInitComplete, VisibilityChanged) {
    ++inits;
    Post([this, done = std::move(onInitComplete)] {
        // Changes at delivery, whereas `inits` has already counted the call.
        initialized = true;
        if (done) done();
    });
}

void ScriptedSocialSdk::RefreshCurrentAccessToken(Done done) {
    ++refreshes;
    Post([done = std::move(done)] {
        if (done) done();
    });
}

void ScriptedSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                 LoginDone done) {
    readLogins.push_back(std::move(permissions));
    Answer(std::move(done));
}

void ScriptedSocialSdk::LogInWithPublishPermissions(std::vector<std::string> permissions,
                                                    LoginDone done) {
    publishLogins.push_back(std::move(permissions));
    Answer(std::move(done));
}

// The answer is the one set when the request was made, as a real round trip would carry.
void ScriptedSocialSdk::Answer(LoginDone done) {
    Post([this, result = loginResult, done = std::move(done)] {
        // `tokenOnLogin` is read at delivery, unlike the copied result. A missing, failed or
        // cancelled result leaves `token` alone, and on success it is set before the callback
        // looks.
        if (tokenOnLogin && result && result->error.empty() && !result->cancelled) {
            token = tokenOnLogin;
        }
        if (done) done(result ? &*result : nullptr);
    });
}

void ScriptedSocialSdk::LogOut() {
    ++logouts;
    // Takes effect at once, so a successful login still waiting can set the token again.
    token.reset();
}

void ScriptedSocialSdk::Api(std::string path, GraphMethod method, GraphDone done,
                            std::optional<GraphForm> form) {
    requests.push_back({path, method, form});
    Post([result = graphResult, done = std::move(done)] {
        if (done) done(result);
    });
}

void ScriptedSocialSdk::AppInvite(std::string url, std::string imageUrl, LoginDone done) {
    invites.emplace_back(std::move(url), std::move(imageUrl));
    // Shares `loginResult` with the logins but never touches `token`.
    Post([result = loginResult, done = std::move(done)] {
        if (done) done(result ? &*result : nullptr);
    });
}

}  // namespace hb
