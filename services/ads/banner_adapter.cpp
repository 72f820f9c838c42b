/*
 * Passes show and hide requests to the ad service and writes its banner events to the development
 * log. Start adds the listeners and OnDestroy removes them; without a service each call does
 * nothing.
 */
#include "services/ads/banner_adapter.h"

#include <string>

#include "services/development.h"

namespace hb {
namespace {

void Note(std::string_view what) {
    Development::Log("Banner: " + std::string(what));
}

}  // namespace

void BannerAdapter::Show() {
    if (AdService* service = adService.Get()) {
        service->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    }
}

void BannerAdapter::Hide() {
    if (AdService* service = adService.Get()) service->HideBanner();
}

void BannerAdapter::Start() {
    AdService* service = adService.Get();
    if (service == nullptr) return;
    AdService::BannerEvents& e = service->bannerEvents;
    AdSubscription& s = subscription_;
    // Begin must come before Listen: it cancels what the subscription holds and names the service
    // that Cancel later checks before removing listeners.
    s.Begin(*service);
    s.Listen(e.loaded, [] { Note("loaded"); });
    // Code 3 with the description "no fill" logs "Banner: load failed, code 3: no fill".
    s.Listen(e.loadFailed, [](AdError error) {
        Development::Log("Banner: load failed, code " + std::to_string(error.code) + ": " +
                             std::string(error.description),
                         LogType::Warning);
    });
    s.Listen(e.clicked, [] { Note("clicked"); });
    s.Listen(e.screenPresented, [] { Note("screen presented"); });
    s.Listen(e.screenDismissed, [] { Note("screen dismissed"); });
    s.Listen(e.leftApplication, [] { Note("left the application"); });
}

}  // namespace hb
