/*
 * Answers each request without any network, by posting a closure that a later DeliverPending runs.
 * Initialising and refreshing complete normally, while logins and graph requests carry the same
 * fixed error.
 */
#include "services/social/offline_social_sdk.h"

#include <utility>

#include "services/development.h"

namespace hb {

void OfflineSocialSdk::Init(Done onInitComplete, VisibilityChanged) {
    Post([this, done = std::move(onInitComplete)] {
        // Set before the callback, so code run by `done` already sees IsInitialized() as true.
        initialized_ = true;
        if (done) done();
    });
}

void OfflineSocialSdk::ActivateApp() {
    Development::Log("Social: app activation recorded");
}

void OfflineSocialSdk::RefreshCurrentAccessToken(Done done) {
    Post([done = std::move(done)] {
        if (done) done();
    });
}

void OfflineSocialSdk::LogInWithReadPermissions(std::vector<std::string>, LoginDone done) {
    FailLogin(std::move(done));
}

void OfflineSocialSdk::LogInWithPublishPermissions(std::vector<std::string>, LoginDone done) {
    FailLogin(std::move(done));
}

void OfflineSocialSdk::FailLogin(LoginDone done) {
    Post([done = std::move(done)] {
        // Lives only for the call, so a callback must copy what it wants to keep.
        const LoginResult result{kNoNetwork, false, ""};
        if (done) done(&result);
    });
}

void OfflineSocialSdk::Api(std::string, GraphMethod, GraphDone done, std::optional<GraphForm>) {
    Post([done = std::move(done)] {
        if (done) done(GraphResult{kNoNetwork, ""});
    });
}

}  // namespace hb
