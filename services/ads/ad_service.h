#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/ui_event.h"

namespace hb {

// The ad units the service is started with.
enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };
enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

// What the next rewarded videos do when shown; set by tests and by the `ads` script command.
//   Reward: the video plays to its end and grants the reward.
//   Close: the viewer closes it early, so nothing is granted.
//   Fail: the show fails.
//   None: no video is ever available.
enum class AdOutcome { Reward, Close, Fail, None };

// "reward", "close", "fail" or "none"; false for anything else.
bool ParseAdOutcome(std::string_view word, AdOutcome& out);

// A failure the service reports. The description is text the service owns for good.
struct AdError {
    int code = 0;
    std::string_view description;
};

// What the service has done so far in this run, for the state dump.
struct AdCounts {
    int rewarded = 0;       // rewarded videos that granted their reward
    int interstitials = 0;  // interstitials shown
    bool banner = false;    // the banner is on screen
};

// The ad-mediation service as the game sees it: start-up, the three ad kinds, and the
// events it raises. Implementations are components so that they live in the scene with
// the adapters that listen to them.
//
// Events are never raised inside the call that caused them: an implementation posts them
// and they are delivered from its Update, between the game's own steps. That keeps a
// listener from running while its caller is still half-way through a change.
class AdService : public Component {
public:
    // Listener lists. Adapters add their listeners before their first frame and remove
    // them when they are destroyed.
    struct RewardedVideoEvents {
        UiEvent<> opened, closed, started, ended, clicked, rewarded;
        UiEvent<bool> availabilityChanged;
        UiEvent<AdError> showFailed;
        UiEvent<std::string_view> demandOnlyLoaded;
        UiEvent<std::string_view, AdError> demandOnlyLoadFailed;
    };
    struct InterstitialEvents {
        UiEvent<> ready, showSucceeded, clicked, opened, closed;
        UiEvent<AdError> loadFailed, showFailed;
        UiEvent<std::string_view> demandOnlyReady;
        UiEvent<std::string_view, AdError> demandOnlyLoadFailed;
    };
    struct BannerEvents {
        UiEvent<> loaded, clicked, screenPresented, screenDismissed, leftApplication;
        UiEvent<AdError> loadFailed;
    };

    RewardedVideoEvents rewardedVideoEvents;
    InterstitialEvents interstitialEvents;
    BannerEvents bannerEvents;

    virtual void SetClientSideCallbacks(bool enabled) = 0;
    virtual std::string AdvertiserId() const = 0;
    // A diagnostic that only writes log lines.
    virtual void ValidateIntegration() = 0;
    virtual void Init(std::string_view appKey, std::span<const AdUnit> units) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void LoadDemandOnlyRewardedVideo(std::string_view instanceId) = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;

    virtual void OnApplicationPause(bool isPaused) = 0;

    virtual AdCounts Counts() const = 0;

    // Delivers the events posted before this call; those posted while delivering wait for
    // the next one.
    void DeliverPending();
    // The instance of the last demand-only load request.
    const std::string& demandOnlyId() const { return demandOnlyId_; }

    void Awake() override;
    void Update() override { DeliverPending(); }
    // Runs before the game's managers so that what an event changes is in place when
    // they step.
    int ExecutionOrder() const override { return ExecutionOrder::Game - 50; }

protected:
    enum class Event : uint8_t {
        VideoOpened,
        VideoClosed,
        VideoStarted,
        VideoEnded,
        VideoClicked,
        VideoRewarded,
        VideoAvailabilityChanged,
        VideoShowFailed,
        VideoDemandOnlyLoaded,
        VideoDemandOnlyLoadFailed,
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClicked,
        InterstitialOpened,
        InterstitialClosed,
        BannerLoaded,
        BannerLoadFailed,
        BannerClicked,
        BannerScreenPresented,
        BannerScreenDismissed,
        BannerLeftApplication,
    };

    AdService() = default;

    // Queues an event for the next delivery. The flag is the availability of
    // VideoAvailabilityChanged; demand-only events carry demandOnlyId().
    void Post(Event event, AdError error = {}, bool flag = false);
    void SetDemandOnlyId(std::string_view id) { demandOnlyId_.assign(id); }

private:
    struct Posted {
        Event event;
        AdError error;
        bool flag;
    };
    void Dispatch(const Posted& posted);

    // Two buffers reserved up front, so posting and delivering never allocate in a frame.
    std::vector<Posted> pending_;
    std::vector<Posted> delivering_;
    std::string demandOnlyId_;
};

// The listeners an adapter added to one service, removed together. The service may be
// destroyed first (scene teardown), so removal goes through a handle that then reads empty.
class AdSubscription {
public:
    AdSubscription() = default;
    AdSubscription(const AdSubscription&) = delete;
    AdSubscription& operator=(const AdSubscription&) = delete;
    ~AdSubscription() { Cancel(); }

    void Begin(AdService& service) {
        Cancel();
        service_ = service;
    }
    template <class... Args, class F>
    void Listen(UiEvent<Args...>& event, F&& listener) {
        const int id = event.AddListener(std::forward<F>(listener));
        removers_.push_back([&event, id] { event.RemoveListener(id); });
    }
    void Cancel() {
        if (service_) {
            for (auto& remove : removers_) remove();
        }
        removers_.clear();
        service_.Reset();
    }

private:
    Handle<AdService> service_;
    std::vector<std::function<void()>> removers_;
};

}  // namespace hb
