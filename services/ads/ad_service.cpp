/*
 * Holds the event queue shared by all implementations of the service. An implementation calls
 * Post, which only stores the event; Update later calls DeliverPending, which hands the stored
 * events in posting order to Dispatch, and that invokes the matching listener list. Awake has to
 * run first for the buffers to have their space reserved.
 */
#include "services/ads/ad_service.h"

#include <utility>

namespace hb {
namespace {

// More events than any one frame posts, so the buffers never grow while the game runs.
constexpr std::size_t kQueueCapacity = 32;

}  // namespace

// The match is exact and case-sensitive, so "Reward" is refused. On false the output keeps its old
// value.
bool ParseAdOutcome(std::string_view word, AdOutcome& out) {
    struct Named {
        std::string_view word;
        AdOutcome outcome;
    };
    constexpr Named kNames[] = {{"reward", AdOutcome::Reward},
                                {"close", AdOutcome::Close},
                                {"fail", AdOutcome::Fail},
                                {"none", AdOutcome::None}};
    for (const Named& n : kNames) {
        if (n.word == word) {
            out = n.outcome;
            return true;
        }
    }
    return false;
}

void AdService::Awake() {
    // DeliverPending swaps the two vectors, so each takes its turn at collecting posts and both
    // need the space.
    pending_.reserve(kQueueCapacity);
    delivering_.reserve(kQueueCapacity);
}

void AdService::Post(Event event, AdError error, bool flag) {
    pending_.push_back({event, error, flag});
}

void AdService::DeliverPending() {
    if (pending_.empty()) return;
    // Swapping first lets listeners post while the loop runs: their events go into the other
    // vector and cannot upset this iteration. With A and B queued and a listener of A posting C,
    // this call delivers A and B, and C waits for the next.
    std::swap(pending_, delivering_);
    for (const Posted& posted : delivering_) Dispatch(posted);
    // Clearing keeps the capacity, and leaves the vector empty for the next swap to turn into the
    // new queue.
    delivering_.clear();
}

void AdService::Dispatch(const Posted& p) {
    RewardedVideoEvents& v = rewardedVideoEvents;
    InterstitialEvents& i = interstitialEvents;
    BannerEvents& b = bannerEvents;
    // There is no default case, so a compiler with switch warnings can point out an Event value
    // without a branch. The error and flag are passed on only by the events that have a use for
    // them.
    switch (p.event) {
        case Event::VideoOpened:
            return v.opened.Invoke();
        case Event::VideoClosed:
            return v.closed.Invoke();
        case Event::VideoStarted:
            return v.started.Invoke();
        case Event::VideoEnded:
            return v.ended.Invoke();
        case Event::VideoClicked:
            return v.clicked.Invoke();
        case Event::VideoRewarded:
            return v.rewarded.Invoke();
        case Event::VideoAvailabilityChanged:
            return v.availabilityChanged.Invoke(p.flag);
        case Event::VideoShowFailed:
            return v.showFailed.Invoke(p.error);
        case Event::VideoDemandOnlyLoaded:
            // The id is read at delivery, not at posting, and goes out as a view of the member; a
            // listener that keeps it needs its own copy.
            return v.demandOnlyLoaded.Invoke(demandOnlyId_);
        case Event::VideoDemandOnlyLoadFailed:
            return v.demandOnlyLoadFailed.Invoke(demandOnlyId_, p.error);
        case Event::InterstitialReady:
            return i.ready.Invoke();
        case Event::InterstitialLoadFailed:
            return i.loadFailed.Invoke(p.error);
        case Event::InterstitialShowSucceeded:
            return i.showSucceeded.Invoke();
        case Event::InterstitialShowFailed:
            return i.showFailed.Invoke(p.error);
        case Event::InterstitialClicked:
            return i.clicked.Invoke();
        case Event::InterstitialOpened:
            return i.opened.Invoke();
        case Event::InterstitialClosed:
            return i.closed.Invoke();
        case Event::BannerLoaded:
            return b.loaded.Invoke();
        case Event::BannerLoadFailed:
            return b.loadFailed.Invoke(p.error);
        case Event::BannerClicked:
            return b.clicked.Invoke();
        case Event::BannerScreenPresented:
            return b.screenPresented.Invoke();
        case Event::BannerScreenDismissed:
            return b.screenDismissed.Invoke();
        case Event::BannerLeftApplication:
            return b.leftApplication.Invoke();
    }
}

}  // namespace hb
