#include "engine/http/http_client.h"
#include "engine/time.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

// A reachability look-up needs no more than the first bytes of whatever answers.
constexpr long kCheckTimeoutMs = 4000;
constexpr size_t kCheckMaxBytes = 4096;

}  // namespace

bool MyUtils::CheckInternet() {
    MyUtils* utils = Instance();
    if (!utils || utils->internetCheckUrl.empty()) return false;
    const double now = Time::realtimeAsDouble();
    const bool due = utils->lastInternetCheck_ < 0.0 ||
                     now - utils->lastInternetCheck_ >= utils->internetCheckSeconds;
    if (utils->internetProbe_ == 0 && due) utils->StartInternetCheck();
    return utils->internetReachable_;
}

void MyUtils::StartInternetCheck() {
    lastInternetCheck_ = Time::realtimeAsDouble();
    HttpRequestOptions options;
    options.timeoutMs = kCheckTimeoutMs;
    options.maxBodyBytes = kCheckMaxBytes;
    Handle<MyUtils> self(*this);
    internetProbe_ = Http::Get(internetCheckUrl, options, [self](const HttpResponse& response) {
        MyUtils* utils = self.Get();
        if (!utils) return;
        utils->internetProbe_ = 0;
        // An error status still came from the other end: the network is there.
        utils->internetReachable_ = response.ok || response.status != 0;
    });
}

void MyUtils::OnDestroy() {
    if (internetProbe_ != 0) Http::Cancel(internetProbe_);
    internetProbe_ = 0;
    SingletonMonoAutoCreate<MyUtils>::OnDestroy();
}

}  // namespace hb
