#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/component.h"

namespace hb {

// What the platform's dependency check finds. Only Available lets anything start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// One parameter of an analytics event, in the platform's three kinds.
struct EventParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

// A remote-configuration default, typed as it was given.
using RemoteValue = std::variant<bool, int64_t, double, std::string>;
using RemoteDefaults = std::vector<std::pair<std::string, RemoteValue>>;
// The text the platform keeps for a value: numbers in their shortest decimal form, bools as
// "true" or "false".
std::string RemoteValueText(const RemoteValue& value);

// How a fetch task ended, apart from what it fetched.
enum class FetchTaskState { Completed, Faulted, Cancelled };
// What the last fetch left behind.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };
const char* FetchFailureReasonName(FetchFailureReason reason);

struct RemoteConfigSettings {
    bool developerMode = false;
};

// A remote value as the platform holds it: text, with where it came from. A key with no
// fetched value and no default reads as the static value (empty text, zero, false). The
// typed reads throw std::invalid_argument when the text is not of that type.
class ConfigValue {
public:
    enum class Source { Static, Default, Remote };

    ConfigValue() = default;
    ConfigValue(std::string text, Source source) : text_(std::move(text)), source_(source) {}

    int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
    const std::string& StringValue() const { return text_; }
    Source source() const { return source_; }

private:
    std::string text_;
    Source source_ = Source::Static;
};

// The analytics and remote-configuration platform as the game sees it.
//
// Completions (the dependency check, a fetch) may run on any thread, the platform's own
// workers included, and every other call may come from such a completion, so an
// implementation is safe to call from any thread. An implementation joins its workers
// before it is destroyed: no completion runs once it is gone.
class AnalyticsPlatform : public Component {
public:
    using DependencyDone = std::function<void(DependencyStatus)>;
    using FetchDone = std::function<void(FetchTaskState)>;

    virtual void CheckAndFixDependenciesAsync(DependencyDone done) = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Throws std::invalid_argument for an event the platform refuses.
    virtual void LogEvent(std::string_view name, std::span<const EventParameter> parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    virtual RemoteConfigSettings GetConfigSettings() const = 0;
    virtual void SetConfigSettings(const RemoteConfigSettings& settings) = 0;
    virtual void SetDefaults(const RemoteDefaults& defaults) = 0;
    // Fetched values wait for Activate before reads see them. A fetch younger than the
    // expiry answers from the cache.
    virtual void Fetch(double cacheExpirationSeconds, FetchDone done) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    virtual FetchFailureReason GetLastFetchFailureReason() const = 0;
    // Makes the last fetched values the active ones; false when there was nothing new.
    virtual bool Activate() = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    // The keys that have an active or a default value.
    virtual std::vector<std::string> Keys() const = 0;

protected:
    AnalyticsPlatform() = default;
};

}  // namespace hb
