/*
 * Checks the platform's dependencies, switches analytics on, fetches the remote configuration and
 * raises the outcomes as events. Init starts the check; its continuation may run on a worker,
 * starts the modules there and sends logs and events back through DoOnMainThread. A fetch, started
 * by that continuation or by FetchRemoteDataData, ends in OnFetchDone, which activates the new
 * values on the main thread. The flags the continuations set live in a shared block, so they never
 * touch the facade object itself.
 */
#include "services/analytics/firebase_manager.h"

#include <utility>

#include "engine/log.h"
#include "services/analytics/do_on_main_thread.h"
#include "services/development.h"

namespace hb {
namespace {

constexpr double kSecondsPerHour = 3600;

// The log gate and the log's sinks belong to the main thread, so a worker hands its lines
// over like any other result.
void LogOnMainThread(std::string line, LogType type) {
    DoOnMainThread::QueueOnMainThread(
        [line = std::move(line), type] { Development::Log(line, type); });
}

}  // namespace

void FirebaseManager::Init() {
    AnalyticsPlatform* p = platform.Get();
    if (p == nullptr) {
        Log::Error(
            "FirebaseManager: no analytics platform is set; analytics and remote "
            "configuration stay off");
        return;
    }
    if (DoOnMainThread::Instance() == nullptr) {
        Log::Error(
            "FirebaseManager: there is no DoOnMainThread in the scene, so the "
            "platform's results will never arrive; build it before the services");
    }
    // Copied here because the worker must not read scene fields. Hours become seconds: the default
    // 12 gives 12 * 3600 = 43200.
    const Switches switches{enableFirebaseAnalytic, enableFirebaseRemoteConfig,
                            remoteConfigFetchTimeExpire * kSecondsPerHour};
    Handle<AnalyticsPlatform> handle(*p);
    // The continuation uses p directly on the completing thread, so a platform has to outlive its
    // own check; LocalAnalyticsPlatform joins its worker before it goes away.
    p->CheckAndFixDependenciesAsync(
        [p, handle, shared = shared_, switches](DependencyStatus status) {
            OnDependencyChecked(*p, handle, shared, switches, status);
        });
}

// Runs on whichever thread completed the check.
void FirebaseManager::OnDependencyChecked(AnalyticsPlatform& platform,
                                          Handle<AnalyticsPlatform> handle,
                                          std::shared_ptr<Shared> shared, Switches switches,
                                          DependencyStatus status) {
    // Stored before the test, so dependencyStatus() reports the reason for a failure too.
    shared->dependencyStatus = status;
    if (status != DependencyStatus::Available) {
        LogOnMainThread(std::string("FirebaseManager: could not resolve all dependencies: ") +
                            DependencyStatusName(status),
                        LogType::Error);
        return;
    }
    LogOnMainThread("FirebaseManager: dependencies available; starting the modules", LogType::Log);
    if (switches.analytic) {
        // Collection goes on before the flag, so whoever sees analyticInit true finds the platform
        // already collecting.
        platform.SetAnalyticsCollectionEnabled(true);
        shared->analyticInit = true;
    }
    if (switches.remoteConfig) {
        // Read, changed and written back, so the platform's other settings keep their values.
        RemoteConfigSettings settings = platform.GetConfigSettings();
        settings.developerMode = true;
        platform.SetConfigSettings(settings);
        StartFetch(platform, handle, shared, switches.expirySeconds);
    }
    // Queued even when both switches are off. The handle is tested when the queue runs, so a
    // platform destroyed in between raises nothing.
    DoOnMainThread::QueueOnMainThread([handle] {
        if (handle) onCheckFirebaseDependencyFinish.Invoke(true);
    });
}

void FirebaseManager::FetchRemoteDataData(bool /*isTest*/) {
    AnalyticsPlatform* p = platform.Get();
    if (p == nullptr) {
        Development::Log("FirebaseManager: no analytics platform; nothing to fetch",
                         LogType::Warning);
        return;
    }
    // The expiry is read at each call, unlike Init's copy, so a changed field counts from the next
    // fetch.
    StartFetch(*p, *p, shared_, remoteConfigFetchTimeExpire * kSecondsPerHour);
}

void FirebaseManager::StartFetch(AnalyticsPlatform& platform, Handle<AnalyticsPlatform> handle,
                                 std::shared_ptr<Shared> shared, double expirySeconds) {
    platform.Fetch(expirySeconds, [handle, shared = std::move(shared)](FetchTaskState state) {
        OnFetchDone(handle, shared, state);
    });
}

// Runs on whichever thread completed the fetch; everything it does waits for the main one.
void FirebaseManager::OnFetchDone(Handle<AnalyticsPlatform> handle,
                                  const std::shared_ptr<Shared>& shared, FetchTaskState state) {
    DoOnMainThread::QueueOnMainThread([handle, shared, state] {
        AnalyticsPlatform* p = handle.Get();
        if (p == nullptr) return;
        // A faulted task leaves remoteConfigInit alone, so an earlier success still stands.
        if (state != FetchTaskState::Completed) {
            onRemoteConfigFetchComplete.Invoke(false);
            return;
        }
        // This is the platform's latest status, read when the queue runs, not one stored with this
        // particular fetch.
        switch (p->GetLastFetchStatus()) {
            case LastFetchStatus::Success:
                // Activated before the event is raised, so listeners already read the new values.
                p->Activate();
                break;
            case LastFetchStatus::Failure:
                Development::Log(std::string("FirebaseManager: fetch failed: ") +
                                     FetchFailureReasonName(p->GetLastFetchFailureReason()),
                                 LogType::Warning);
                break;
            case LastFetchStatus::Pending:
                break;
        }
        onRemoteConfigFetchComplete.Invoke(true);
        shared->remoteConfigInit = true;
    });
}

void FirebaseManager::SetDefaults(const RemoteDefaults& defaults) {
    // Without a platform the defaults are dropped, not kept for later, so the platform has to be
    // set first.
    if (AnalyticsPlatform* p = platform.Get()) p->SetDefaults(defaults);
}

void FirebaseManager::DisplayAllKeys() const {
    AnalyticsPlatform* p = platform.Get();
    Development::Log("RemoteConfig Current Keys:");
    if (p == nullptr) return;
    for (const std::string& key : p->Keys()) Development::Log("RemoteConfig Key: " + key);
}

}  // namespace hb
