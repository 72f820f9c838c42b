#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/handle.h"
#include "engine/ui/ui_event.h"
#include "framework/singletons/singleton_mono.h"
#include "services/analytics/analytics_platform.h"

namespace hb {

// A value of an event map as callers hand it in. None entries are skipped; 64-bit integers
// and floating-point values keep their kind; everything else is sent as its text, so a
// 32-bit integer arrives as its decimal digits and a bool as "True" or "False". An entry
// that cannot be converted (a floating-point value that is not finite) is logged as a wrong
// cast and left out.
using EventValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
using EventMap = std::vector<std::pair<std::string, EventValue>>;

// The game's facade over analytics and remote configuration, which share one platform.
//
// Init checks the platform's dependencies; the check completes on a worker thread, which
// also starts analytics and the first fetch. The two events below are only ever raised on
// the main thread, through DoOnMainThread, so their listeners may touch the scene.
class FirebaseManager : public SingletonMono<FirebaseManager> {
public:
    // Raised with true once the platform is usable; never when it is not.
    static inline UiEvent<bool> onCheckFirebaseDependencyFinish;
    // Raised once per fetch: true when the fetch task completed without error.
    static inline UiEvent<bool> onRemoteConfigFetchComplete;

    // Set in the scene. The cloud-message switch is kept for the settings' sake; nothing
    // reads it.
    bool enableFirebaseCloudMessage = false;
    bool enableFirebaseRemoteConfig = false;
    bool enableFirebaseAnalytic = false;
    // Hours a fetched configuration stays fresh.
    float remoteConfigFetchTimeExpire = 12;
    Handle<AnalyticsPlatform> platform;

    bool IsFirebaseAnalyticInitSuccess() const { return shared_->analyticInit; }
    // True after the first fetch that completed without error; stays true.
    bool IsFirebaseRemoteConfigInitSuccess() const { return shared_->remoteConfigInit; }
    DependencyStatus dependencyStatus() const { return shared_->dependencyStatus; }

    // Starts the dependency check; the rest follows when it completes. Once per run.
    void Init();
    // Starts a fetch with the scene's cache expiry. The flag has no effect.
    void FetchRemoteDataData(bool isTest = false);
    // The keys of the remote configuration, one log line each.
    void DisplayAllKeys() const;
    // The studio's hook for user properties set once at start-up; this game sets none.
    void InitFirebaseProperties() {}
    // Hands the defaults to the platform; reads of keys without a fetched value give them.
    void SetDefaults(const RemoteDefaults& defaults);

    // Event logging. A refusal by the platform is logged and swallowed: analytics never
    // stops the game.
    static void LogEvent(std::string_view eventName);
    static void LogEvent(std::string_view eventName, std::span<const EventParameter> para);
    // Names and keys are cleaned with ValidateFirebaseName; a null map is sent as no
    // parameters, like an empty one.
    static void LogEvent(std::string_view eventName, const EventMap* para);
    // Every space and every '-' becomes '_'; nothing else changes.
    static std::string ValidateFirebaseName(std::string_view inputStr);
    // A missing key or value is logged as an error instead of being set.
    static void SetUserProperty(
        const std::pair<std::optional<std::string>, std::optional<std::string>>& pair);

    // Typed reads. The fallback is returned only when reading or converting throws (no
    // facade or platform counts as that); a key with no value reads as the platform's
    // static value, zero, false or empty.
    static int GetIntValueRemoteConfig(std::string_view name, int fallbackValue);
    static float GetFloatValueRemoteConfig(std::string_view name, float fallbackValue);
    static std::string GetStringValueRemoteConfig(std::string_view name,
                                                  std::string_view fallbackValue);
    static bool GetBoolValueRemoteConfig(std::string_view name, bool fallbackValue);

private:
    // What the worker-thread continuations share with the facade. They hold it by shared
    // pointer, so a facade destroyed while a check or a fetch is out leaves them nothing
    // dangling; they reach the facade itself only on the main thread, through a handle.
    struct Shared {
        std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
        std::atomic<bool> analyticInit{false};
        std::atomic<bool> remoteConfigInit{false};
    };
    // The scene's switches as they were at Init, copied for the worker.
    struct Switches {
        bool analytic = false;
        bool remoteConfig = false;
        double expirySeconds = 0;
    };

    static void OnDependencyChecked(AnalyticsPlatform& platform, Handle<AnalyticsPlatform> handle,
                                    std::shared_ptr<Shared> shared, Switches switches,
                                    DependencyStatus status);
    static void StartFetch(AnalyticsPlatform& platform, Handle<AnalyticsPlatform> handle,
                           std::shared_ptr<Shared> shared, double expirySeconds);
    static void OnFetchDone(Handle<AnalyticsPlatform> handle, const std::shared_ptr<Shared>& shared,
                            FetchTaskState state);
    template <class T, class Read>
    static T ReadRemote(std::string_view name, T fallbackValue, Read read);

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace hb
