#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/background_task.h"
#include "engine/http/http_client.h"
#include "services/analytics/analytics_platform.h"
#include "services/analytics/remote_values.h"

namespace hb {

// The platform kept on this machine. Analytics events and user properties are appended to
// a JSON-lines file, one flushed line each:
//
//   {"event":"level_start","params":{"level":3},"time":"2024-05-01T09:30:12.345Z"}
//   {"user_property":"tier","value":"gold","time":"2024-05-01T09:30:13.000Z"}
//
// Remote configuration is one JSON object of key to value, fetched by HTTP GET from a
// configured URL. The last fetch and the active values are cached in the preference store,
// so they outlive the run; a fetch younger than the expiry answers from the cache without
// the network. No URL means no fetch: the game runs on its defaults and never goes online.
//
// The dependency check completes in a background task (on a worker thread of its own where
// the platform has threads), as the phone platform's does, and is waited for at the next
// frame, so its continuation has always run by then. A fetch may be asked for from any
// thread; the request itself is made on the main thread at the next frame, where the HTTP
// client wants it. The preference store is only written on the main thread too: in the
// answer's handler and in Activate, which the facade calls there.
class LocalAnalyticsPlatform final : public AnalyticsPlatform {
public:
    // Set in the scene. An empty event file keeps no events.
    std::filesystem::path eventFile;
    std::string remoteConfigUrl;
    HttpRequestOptions fetchOptions;
    // Seconds since the epoch, for the cache's age; the system clock unless a test sets one.
    std::function<double()> wallClock;

    // The preference keys of the cache.
    static constexpr const char* kActiveKey = "RemoteConfig.active";
    static constexpr const char* kFetchedKey = "RemoteConfig.fetched";
    static constexpr const char* kFetchedAtKey = "RemoteConfig.fetchedAt";

    ~LocalAnalyticsPlatform() override;

    void CheckAndFixDependenciesAsync(DependencyDone done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    RemoteConfigSettings GetConfigSettings() const override;
    void SetConfigSettings(const RemoteConfigSettings& settings) override;
    void SetDefaults(const RemoteDefaults& defaults) override;
    void Fetch(double cacheExpirationSeconds, FetchDone done) override;
    LastFetchStatus GetLastFetchStatus() const override;
    FetchFailureReason GetLastFetchFailureReason() const override;
    bool Activate() override;
    ConfigValue GetValue(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    // A dependency check or a fetch that has been asked for and not yet handed to the HTTP
    // client (whose own requests it counts as pending).
    bool Busy() const;

    // The key-to-text map an answer holds; none when it is not a JSON object of strings,
    // numbers and bools.
    static std::optional<RemoteValues::Map> ParseAnswer(std::string_view body);

    // Before DoOnMainThread: what the check's worker queued is settled before the queue is
    // drained in the same frame, so the frame that sees it never depends on the worker's pace.
    int ExecutionOrder() const override { return ExecutionOrder::Game - 70; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingFetch {
        double expirySeconds = 0;
        FetchDone done;
    };

    void StartFetch(PendingFetch fetch);
    void OnAnswer(const HttpResponse& response, FetchDone done);
    // Records the outcome and completes the task, outside the lock.
    void Finish(LastFetchStatus status, FetchFailureReason reason, FetchDone done,
                FetchTaskState state);
    void AppendLine(const std::string& line);
    double Now() const;

    mutable std::mutex mutex_;
    bool collection_ = false;
    RemoteConfigSettings settings_;
    RemoteValues values_;
    RemoteValues::Map fetched_;
    LastFetchStatus lastStatus_ = LastFetchStatus::Pending;
    FetchFailureReason lastReason_ = FetchFailureReason::None;
    std::vector<PendingFetch> queued_;  // asked for, not yet started
    bool writeFailing_ = false;         // one warning per run of write failures
    uint64_t request_ = 0;              // the HTTP request in flight, 0 for none
    BackgroundTask worker_;
};

}  // namespace hb
