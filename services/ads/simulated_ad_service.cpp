/*
 * Plays placeholder ads against a real-time clock. Load and show calls change state, start timers
 * and post events; Update then delivers what is waiting and steps the loads, the banner and the ad
 * on screen. A load slot goes from Idle to Loading to Ready, and a show empties it again. The
 * video and the interstitial share showing_, shownFor_ and secondsShown_, which works because one
 * full-screen ad at most is up at a time. Init must accept the key before anything loads, and
 * Awake must have built the overlay before anything is shown.
 */
#include "services/ads/simulated_ad_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "services/development.h"

namespace hb {
namespace {

// Frame steps sum to a little under a whole number of seconds; an ad of 5 s must end on
// frame 300, not 301.
constexpr float kTimeSlack = 1e-4f;

// The error codes mirror the usual mediation ones, so log lines read familiarly.
constexpr AdError kNotInitialised{508, "the ad service is not initialised"};
constexpr AdError kNoFill{509, "no ads to show"};
constexpr AdError kShowFailed{520, "the video failed to play"};
constexpr AdError kAlreadyShowing{526, "another ad is on screen"};

}  // namespace

void SimulatedAdService::Awake() {
    AdService::Awake();
    // The overlay has to exist before its buttons can be given listeners.
    overlay_ = BuildAdOverlay(transform());
    overlay_.videoClose->onClick.AddListener([this] { CloseVideoEarly(); });
    overlay_.interstitialClose->onClick.AddListener([this] { FinishInterstitial(); });
}

std::string SimulatedAdService::AdvertiserId() const {
    // What a device that limits ad tracking reports.
    return "00000000-0000-0000-0000-000000000000";
}

void SimulatedAdService::ValidateIntegration() {
    Development::Log("SimulatedAdService: integration fine; placeholder ads, no network");
}

void SimulatedAdService::Init(std::string_view appKey, std::span<const AdUnit> units) {
    // A refused key leaves initialised_ false, so later load calls answer kNotInitialised, while
    // shows answer kNoFill.
    if (!IsValidAppKey(appKey)) {
        Log::Error("SimulatedAdService: the application key '" + std::string(appKey) +
                   "' is not eight lower-case hexadecimal digits; set \"appKey\" in " +
                   kAdSettingsResource + ". No ads will load.");
        return;
    }
    initialised_ = true;
    Development::Log("SimulatedAdService: started with " + std::to_string(units.size()) +
                     " ad units");
    // Mediation fetches the first rewarded video on its own.
    if (std::find(units.begin(), units.end(), AdUnit::RewardedVideo) != units.end()) {
        StartLoad(video_, settings.rewardedLoadSeconds);
    }
}

void SimulatedAdService::SetOutcome(AdOutcome outcome) {
    // Read before outcome_ changes: once it is None, IsRewardedVideoAvailable is false, and the
    // loss of a ready video would go unannounced.
    const bool wasAvailable = IsRewardedVideoAvailable();
    outcome_ = outcome;
    if (outcome == AdOutcome::None) {
        // No fill from now on: whatever was loaded is gone.
        if (video_.state == Load::Ready) video_.state = Load::Idle;
        if (wasAvailable) Post(Event::VideoAvailabilityChanged, {}, false);
    } else if (initialised_ && video_.state == Load::Idle && showing_ != Showing::Video) {
        // Leaving None refills the empty slot. While a video is on screen this is skipped, since
        // FinishVideo starts the next load.
        StartLoad(video_, settings.rewardedLoadSeconds);
    }
}

bool SimulatedAdService::IsRewardedVideoAvailable() const {
    return initialised_ && video_.state == Load::Ready && outcome_ != AdOutcome::None;
}

void SimulatedAdService::LoadDemandOnlyRewardedVideo(std::string_view instanceId) {
    SetDemandOnlyId(instanceId);
    if (!initialised_) {
        Post(Event::VideoDemandOnlyLoadFailed, kNotInitialised);
        return;
    }
    // A load under way or a video waiting is left alone, so asking often costs nothing.
    if (video_.state == Load::Idle && showing_ != Showing::Video) {
        StartLoad(video_, settings.rewardedLoadSeconds);
    }
}

void SimulatedAdService::ShowRewardedVideo() {
    if (showing_ != Showing::None) return Post(Event::VideoShowFailed, kAlreadyShowing);
    if (!IsRewardedVideoAvailable()) return Post(Event::VideoShowFailed, kNoFill);
    // The loaded video is spent before the outcome is looked at, so a failed show uses it up too.
    video_.state = Load::Idle;
    Post(Event::VideoAvailabilityChanged, {}, false);
    if (outcome_ == AdOutcome::Fail) {
        Post(Event::VideoShowFailed, kShowFailed);
        // A failed show doesn't pass through FinishVideo, so the next load starts here.
        StartLoad(video_, settings.rewardedLoadSeconds);
        return;
    }
    showing_ = Showing::Video;
    shownFor_ = 0;
    // ShowSeconds never yields a negative count, so -1 makes the call below write the label even
    // if the last ad ended on the same number.
    secondsShown_ = -1;
    overlay_.videoProgress->SetFillAmount(0);
    ShowSeconds(*overlay_.videoCountdown, "Reward in", settings.rewardedSeconds, secondsShown_);
    overlay_.video->SetActive(true);
    Post(Event::VideoOpened);
    Post(Event::VideoStarted);
}

bool SimulatedAdService::IsInterstitialReady() const {
    return initialised_ && interstitial_.state == Load::Ready;
}

void SimulatedAdService::LoadInterstitial() {
    if (!initialised_) return Post(Event::InterstitialLoadFailed, kNotInitialised);
    if (interstitial_.state == Load::Idle) {
        StartLoad(interstitial_, settings.interstitialLoadSeconds);
    }
}

void SimulatedAdService::ShowInterstitial() {
    if (showing_ != Showing::None) return Post(Event::InterstitialShowFailed, kAlreadyShowing);
    if (!IsInterstitialReady()) return Post(Event::InterstitialShowFailed, kNoFill);
    interstitial_.state = Load::Idle;
    showing_ = Showing::Interstitial;
    shownFor_ = 0;
    secondsShown_ = -1;
    ++counts_.interstitials;
    overlay_.interstitialProgress->SetFillAmount(0);
    // With a wait of 0 or less the button works from the start; otherwise StepInterstitial enables
    // it.
    overlay_.interstitialClose->SetInteractable(settings.interstitialSkipSeconds <= 0);
    ShowSeconds(*overlay_.interstitialCountdown, "Closes in", settings.interstitialSeconds,
                secondsShown_);
    overlay_.interstitial->SetActive(true);
    Post(Event::InterstitialOpened);
    Post(Event::InterstitialShowSucceeded);
}

void SimulatedAdService::LoadBanner(BannerSize, BannerPosition) {
    if (!initialised_) return Post(Event::BannerLoadFailed, kNotInitialised);
    // A request while a banner is up or loading is dropped without an event, and the running timer
    // isn't restarted.
    if (counts_.banner || bannerLoading_) return;
    bannerLoading_ = true;
    bannerTimer_ = settings.bannerLoadSeconds;
}

void SimulatedAdService::HideBanner() {
    // Also cancels a load under way: StepBanner then returns before it touches the timer.
    bannerLoading_ = false;
    counts_.banner = false;
    overlay_.banner->SetActive(false);
}

void SimulatedAdService::Update() {
    // Delivery comes before the pause check, so events already posted still go out while paused.
    // Those posted by the steps below wait for a later delivery.
    DeliverPending();
    if (paused_) return;
    const float dt = Time::unscaledDeltaTime();
    StepLoads(dt);
    StepBanner(dt);
    if (showing_ == Showing::Video) StepVideo(dt);
    if (showing_ == Showing::Interstitial) StepInterstitial(dt);
}

void SimulatedAdService::StartLoad(Slot& slot, float seconds) {
    slot.state = Load::Loading;
    slot.timer = seconds;
}

void SimulatedAdService::StepLoads(float dt) {
    // The && keeps the timer still unless the slot is Loading. A 2 s load stepped by 0.5 s leaves
    // 1.5, 1, 0.5 and 0, and is ready on the fourth step.
    if (video_.state == Load::Loading && (video_.timer -= dt) <= kTimeSlack) {
        // SetOutcome lets a running load go on when None is chosen; it ends here as no fill.
        if (outcome_ == AdOutcome::None) {
            video_.state = Load::Idle;
            Post(Event::VideoDemandOnlyLoadFailed, kNoFill);
        } else {
            video_.state = Load::Ready;
            Post(Event::VideoAvailabilityChanged, {}, true);
            Post(Event::VideoDemandOnlyLoaded);
        }
    }
    if (interstitial_.state == Load::Loading && (interstitial_.timer -= dt) <= kTimeSlack) {
        interstitial_.state = Load::Ready;
        Post(Event::InterstitialReady);
    }
}

void SimulatedAdService::StepBanner(float dt) {
    if (!bannerLoading_ || (bannerTimer_ -= dt) > kTimeSlack) return;
    bannerLoading_ = false;
    counts_.banner = true;
    overlay_.banner->SetActive(true);
    Post(Event::BannerLoaded);
}

void SimulatedAdService::StepVideo(float dt) {
    shownFor_ += dt;
    // Tested before the end of the video, so one long step that passes both marks closes it
    // without a reward.
    if (outcome_ == AdOutcome::Close && shownFor_ + kTimeSlack >= settings.closeEarlySeconds) {
        CloseVideoEarly();
        return;
    }
    const float length = settings.rewardedSeconds;
    if (shownFor_ + kTimeSlack >= length) {
        FinishVideo(true);
        return;
    }
    // At 2 s of a 5 s video the bar stands at 0.4 and the label reads "Reward in 3s".
    overlay_.videoProgress->SetFillAmount(length > 0 ? shownFor_ / length : 1);
    ShowSeconds(*overlay_.videoCountdown, "Reward in", length - shownFor_, secondsShown_);
}

void SimulatedAdService::StepInterstitial(float dt) {
    shownFor_ += dt;
    const float length = settings.interstitialSeconds;
    if (shownFor_ + kTimeSlack >= length) {
        FinishInterstitial();
        return;
    }
    if (shownFor_ + kTimeSlack >= settings.interstitialSkipSeconds) {
        overlay_.interstitialClose->SetInteractable(true);
    }
    overlay_.interstitialProgress->SetFillAmount(length > 0 ? shownFor_ / length : 1);
    ShowSeconds(*overlay_.interstitialCountdown, "Closes in", length - shownFor_, secondsShown_);
}

void SimulatedAdService::FinishVideo(bool rewarded) {
    // The close button and StepVideo both end up here. Whichever comes second finds showing_
    // changed and returns, so a show pays and closes at most once.
    if (showing_ != Showing::Video) return;
    showing_ = Showing::None;
    overlay_.video->SetActive(false);
    if (rewarded) {
        ++counts_.rewarded;
        // The reward is posted ahead of VideoClosed; an early close posts VideoClosed alone.
        Post(Event::VideoEnded);
        Post(Event::VideoRewarded);
    }
    Post(Event::VideoClosed);
    StartLoad(video_, settings.rewardedLoadSeconds);
}

void SimulatedAdService::CloseVideoEarly() {
    FinishVideo(false);
}

// Reached from the close button or at full length, with the same guard as FinishVideo. No new load
// starts: the slot stays Idle until LoadInterstitial is called.
void SimulatedAdService::FinishInterstitial() {
    if (showing_ != Showing::Interstitial) return;
    showing_ = Showing::None;
    overlay_.interstitial->SetActive(false);
    Post(Event::InterstitialClosed);
}

void SimulatedAdService::ShowSeconds(Text& label, const char* prefix, float secondsLeft,
                                     int& shown) {
    // Rounds up, so 2.3 s left shows as 3 and the label reaches 0 only at the end. The slack
    // absorbs summing error: 3.00005 s left shows as 3, not 4.
    const int seconds = std::max(0, static_cast<int>(std::ceil(secondsLeft - kTimeSlack)));
    if (seconds == shown) return;
    shown = seconds;
    // Short enough for the string's inline buffer, so the frame allocates nothing.
    char buf[24];
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // failure. The clamp keeps the count within the 23 characters that fit before the terminator.
    const int n = std::snprintf(buf, sizeof buf, "%s %ds", prefix, seconds);
    label.text.assign(buf, static_cast<std::size_t>(std::clamp(n, 0, 23)));
}

}  // namespace hb
