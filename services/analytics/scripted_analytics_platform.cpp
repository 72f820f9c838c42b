/*
 * Records what the facade asks of the platform and lets the caller decide when and how each check
 * or fetch completes. CheckAndFixDependenciesAsync and Fetch only store their completions;
 * CompleteDependencyCheck and CompleteFetch later run them on the calling thread. Statuses and
 * fetched values must be set before completing, since the continuations may read them. One mutex
 * guards the methods' access to the state.
 */
#include "services/analytics/scripted_analytics_platform.h"

#include <stdexcept>
#include <utility>

namespace hb {

// Completions run outside the lock: they call straight back into the platform.
bool ScriptedAnalyticsPlatform::CompleteDependencyCheck(DependencyStatus status) {
    DependencyDone done;
    {
        std::lock_guard lock(mutex_);
        // Emptying the slot makes a check complete at most once; a second call finds nothing and
        // returns false.
        done = std::exchange(dependencyDone_, nullptr);
    }
    if (!done) return false;
    done(status);
    return true;
}

bool ScriptedAnalyticsPlatform::CompleteFetch(FetchTaskState state) {
    FetchDone done;
    {
        std::lock_guard lock(mutex_);
        if (fetchDone_.empty()) return false;
        // Taken from the front, so fetches complete in the order they were asked for.
        done = std::move(fetchDone_.front());
        fetchDone_.erase(fetchDone_.begin());
    }
    done(state);
    return true;
}

int ScriptedAnalyticsPlatform::OutstandingFetches() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(fetchDone_.size());
}

void ScriptedAnalyticsPlatform::CheckAndFixDependenciesAsync(DependencyDone done) {
    std::lock_guard lock(mutex_);
    ++dependencyChecks;
    // There is one slot, so a new check replaces the completion of one still waiting, while the
    // counter counts both.
    dependencyDone_ = std::move(done);
}

void ScriptedAnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled = enabled;
}

void ScriptedAnalyticsPlatform::LogEvent(std::string_view name,
                                         std::span<const EventParameter> parameters) {
    std::lock_guard lock(mutex_);
    // Thrown before anything is recorded, so a refused event does not appear in events.
    if (refuseEvents) throw std::invalid_argument("scripted refusal");
    // The name and parameters are copied, because the views are only good during the call.
    events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
}

void ScriptedAnalyticsPlatform::SetUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    userProperties.emplace_back(name, value);
}

RemoteConfigSettings ScriptedAnalyticsPlatform::GetConfigSettings() const {
    std::lock_guard lock(mutex_);
    return settings;
}

void ScriptedAnalyticsPlatform::SetConfigSettings(const RemoteConfigSettings& s) {
    std::lock_guard lock(mutex_);
    settings = s;
    ++settingsWrites;
}

void ScriptedAnalyticsPlatform::SetDefaults(const RemoteDefaults& d) {
    std::lock_guard lock(mutex_);
    values_.defaults = d;
    ++defaultsInstalls;
}

void ScriptedAnalyticsPlatform::Fetch(double cacheExpirationSeconds, FetchDone done) {
    std::lock_guard lock(mutex_);
    // Expiries stay on record after their fetch completes, unlike the completions.
    fetchExpiries.push_back(cacheExpirationSeconds);
    fetchDone_.push_back(std::move(done));
}

LastFetchStatus ScriptedAnalyticsPlatform::GetLastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return lastFetchStatus;
}

FetchFailureReason ScriptedAnalyticsPlatform::GetLastFetchFailureReason() const {
    std::lock_guard lock(mutex_);
    return failureReason;
}

bool ScriptedAnalyticsPlatform::Activate() {
    std::lock_guard lock(mutex_);
    ++activations;
    // Compared before the copy, which would make the maps equal. An activation that changes
    // nothing is still counted.
    const bool changed = values_.active != fetched;
    values_.active = fetched;
    return changed;
}

ConfigValue ScriptedAnalyticsPlatform::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key);
}

std::vector<std::string> ScriptedAnalyticsPlatform::Keys() const {
    std::lock_guard lock(mutex_);
    return values_.Keys();
}

}  // namespace hb
