/*
 * Runs rewarded videos and settles the caller's pair of callbacks. Show stores the pair and starts
 * a video; the service's rewarded or showFailed event, delivered later, then runs one half and
 * drops the other. Start subscribes to those events, and Update polls so that a missing video gets
 * requested.
 */
#include "services/ads/rewarded_video_adapter.h"

#include <string>
#include <utility>

#include "engine/time.h"
#include "services/ads/ad_manager.h"
#include "services/development.h"

namespace hb {
namespace {

constexpr std::string_view kRewardedEvent = "show_ir_rewarded_ads";

void Note(std::string_view what) {
    Development::Log("RewardedVideo: " + std::string(what));
}

}  // namespace

bool RewardedVideoAdapter::IsReady() {
    AdService* service = adService.Get();
    if (service == nullptr) return false;
    if (service->IsRewardedVideoAvailable()) return true;
    service->LoadDemandOnlyRewardedVideo(kDemandOnlyInstanceId);
    return false;
}

void RewardedVideoAdapter::Show(std::function<void()> cbSuccess, std::function<void()> cbFail) {
    Note("show requested");
    // Stored before the service is called, so the pair is in place whatever the show leads to. An
    // earlier pair still pending is dropped without being run.
    callback_success = std::move(cbSuccess);
    callback_fail = std::move(cbFail);
    AdService* service = adService.Get();
    if (service != nullptr && service->IsRewardedVideoAvailable()) {
        service->ShowRewardedVideo();
        return;
    }
    Development::Log("RewardedVideo: no video available", LogType::Warning);
    // Here the failure callback runs before Show returns, whereas a failure reported by the
    // service arrives later through OnShowFailed. Callers must be ready for both.
    RunFailure();
}

void RewardedVideoAdapter::RunFailure() {
    // The callback is moved to a local and the member emptied before the call. If it calls Show
    // again, the new pair is neither wiped afterwards nor written over the function that is still
    // running.
    std::function<void()> fail = std::exchange(callback_fail, nullptr);
    callback_success = nullptr;
    if (fail) fail();
}

void RewardedVideoAdapter::OnRewarded() {
    Note("rewarded");
    AdManager::time_show_rv = Time::realtimeSinceStartup();
    // Same order as in RunFailure: both members are empty before the callback runs, so a second
    // rewarded event without a new Show finds nothing to call.
    std::function<void()> success = std::exchange(callback_success, nullptr);
    callback_fail = nullptr;
    if (success) success();
    // Sent even when no callback was pending, since the reward was granted all the same.
    if (AttributionService* a = attribution.Get()) a->SendEvent(kRewardedEvent, {});
}

void RewardedVideoAdapter::OnShowFailed(AdError error) {
    Development::Log("RewardedVideo: show failed, code " + std::to_string(error.code) + ": " +
                         std::string(error.description),
                     LogType::Warning);
    RunFailure();
}

void RewardedVideoAdapter::Start() {
    AdService* service = adService.Get();
    if (service == nullptr) return;
    AdService::RewardedVideoEvents& e = service->rewardedVideoEvents;
    AdSubscription& s = subscription_;
    s.Begin(*service);
    s.Listen(e.opened, [] { Note("opened"); });
    // Only logs: the callbacks depend on rewarded and showFailed, so it does not matter whether
    // closed arrives before or after the reward.
    s.Listen(e.closed, [] { Note("closed"); });
    s.Listen(e.started, [] { Note("started"); });
    s.Listen(e.ended, [] { Note("ended"); });
    s.Listen(e.clicked, [] { Note("clicked"); });
    s.Listen(e.rewarded, [this] { OnRewarded(); });
    s.Listen(e.availabilityChanged,
             [](bool available) { Note(available ? "available" : "not available"); });
    s.Listen(e.showFailed, [this](AdError error) { OnShowFailed(error); });
    s.Listen(e.demandOnlyLoaded, [](std::string_view instance) {
        Note("demand-only " + std::string(instance) + " loaded");
    });
    s.Listen(e.demandOnlyLoadFailed, [](std::string_view instance, AdError error) {
        Note("demand-only " + std::string(instance) +
             " failed to load: " + std::string(error.description));
    });
}

void RewardedVideoAdapter::Update() {
    // Called for its side effect of requesting a load; once a video is available the poll changes
    // nothing.
    if (Time::frameCount() % kPollFrames == 0) IsReady();
}

}  // namespace hb
