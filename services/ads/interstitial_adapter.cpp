/*
 * Keeps an interstitial loaded and reports each one shown. Update polls through IsReady, which
 * requests a load when none is ready, and Show plays one only if it is loaded. The outcome comes
 * back later as service events, to which Start subscribes; a successful show records its time and
 * sends an attribution event, and the others are only logged.
 */
#include "services/ads/interstitial_adapter.h"

#include <string>

#include "engine/time.h"
#include "services/ads/ad_manager.h"
#include "services/development.h"

namespace hb {
namespace {

constexpr std::string_view kShownEvent = "show_ir_interstitial_ads";

void Note(std::string_view what) {
    Development::Log("Interstitial: " + std::string(what));
}

void NoteError(std::string_view what, AdError error) {
    Development::Log("Interstitial: " + std::string(what) + ", code " + std::to_string(error.code) +
                         ": " + std::string(error.description),
                     LogType::Warning);
}

}  // namespace

// The question has a side effect: with none ready, each call asks the service for another load.
bool InterstitialAdapter::IsReady() {
    AdService* service = adService.Get();
    if (service == nullptr) return false;
    if (service->IsInterstitialReady()) return true;
    service->LoadInterstitial();
    return false;
}

void InterstitialAdapter::Show() {
    AdService* service = adService.Get();
    // Asks the service directly instead of through IsReady, so a failed attempt to show does not
    // request a load.
    if (service != nullptr && service->IsInterstitialReady()) {
        service->ShowInterstitial();
        return;
    }
    Development::Log("Interstitial: none ready, nothing shown", LogType::Warning);
}

void InterstitialAdapter::OnShowSucceeded() {
    Note("shown");
    // Kept for pacing rules; nothing reads it yet, but it holds the truth.
    AdManager::time_show_int = Time::realtimeSinceStartup();
    // Attribution is optional: with an empty handle the show is still logged and timed.
    if (AttributionService* a = attribution.Get()) a->SendEvent(kShownEvent, {});
}

void InterstitialAdapter::Start() {
    AdService* service = adService.Get();
    if (service == nullptr) return;
    AdService::InterstitialEvents& e = service->interstitialEvents;
    AdSubscription& s = subscription_;
    s.Begin(*service);
    s.Listen(e.ready, [] { Note("ready"); });
    s.Listen(e.loadFailed, [](AdError error) { NoteError("load failed", error); });
    // This listener captures the adapter, so it must be gone before the adapter is; OnDestroy
    // cancels the subscription for that reason.
    s.Listen(e.showSucceeded, [this] { OnShowSucceeded(); });
    s.Listen(e.showFailed, [](AdError error) { NoteError("show failed", error); });
    s.Listen(e.clicked, [] { Note("clicked"); });
    s.Listen(e.opened, [] { Note("opened"); });
    s.Listen(e.closed, [] { Note("closed"); });
    s.Listen(e.demandOnlyReady, [](std::string_view instance) {
        Note("demand-only " + std::string(instance) + " ready");
    });
    s.Listen(e.demandOnlyLoadFailed, [](std::string_view instance, AdError error) {
        NoteError("demand-only " + std::string(instance) + " load failed", error);
    });
}

void InterstitialAdapter::Update() {
    // The result is ignored, as the call is made for its load request. At 60 frames a second, 300
    // frames are about 5 seconds.
    if (Time::frameCount() % kPollFrames == 0) IsReady();
}

}  // namespace hb
