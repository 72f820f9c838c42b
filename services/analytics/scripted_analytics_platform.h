#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/analytics/analytics_platform.h"
#include "services/analytics/remote_values.h"

namespace hb {

// An analytics platform for tests: it records what the game asks of it and completes the
// dependency check and fetches only when the test says, from whatever thread the test
// calls on. Fetched values become readable at Activate, as with the real one.
class ScriptedAnalyticsPlatform final : public AnalyticsPlatform {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<EventParameter> parameters;
    };

    // The answers.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::map<std::string, std::string, std::less<>> fetched;  // what a fetch brings
    bool refuseEvents = false;                                // LogEvent throws

    // What was asked.
    int dependencyChecks = 0;
    bool collectionEnabled = false;
    RemoteConfigSettings settings;
    const RemoteDefaults& defaults() const { return values_.defaults; }
    int defaultsInstalls = 0;
    std::vector<double> fetchExpiries;
    int activations = 0;
    int settingsWrites = 0;
    std::vector<LoggedEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;

    // Completes the outstanding check or the oldest outstanding fetch; false when none is.
    bool CompleteDependencyCheck(DependencyStatus status);
    bool CompleteFetch(FetchTaskState state);
    int OutstandingFetches() const;

    void CheckAndFixDependenciesAsync(DependencyDone done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    RemoteConfigSettings GetConfigSettings() const override;
    void SetConfigSettings(const RemoteConfigSettings& s) override;
    void SetDefaults(const RemoteDefaults& d) override;
    void Fetch(double cacheExpirationSeconds, FetchDone done) override;
    LastFetchStatus GetLastFetchStatus() const override;
    FetchFailureReason GetLastFetchFailureReason() const override;
    bool Activate() override;
    ConfigValue GetValue(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

private:
    mutable std::recursive_mutex mutex_;
    DependencyDone dependencyDone_;
    std::vector<FetchDone> fetchDone_;
    RemoteValues values_;
};

}  // namespace hb
