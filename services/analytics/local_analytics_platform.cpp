/*
 * Writes analytics to a local file and serves remote configuration from an HTTP answer, a cache in
 * the preference store and the defaults. Fetch only queues; Update waits for the dependency
 * worker, then starts the queued fetches, each of which ends from the cache, at once for lack of a
 * URL, or later in OnAnswer. Finish records the outcome and calls the completion. Fetched values
 * stay apart from the active ones until Activate copies them. mutex_ guards the state shared
 * between threads and is not recursive, so it is released before completions or other locking
 * methods are called.
 */
#include "services/analytics/local_analytics_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "services/utc_timestamp.h"

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// Replacing bad UTF-8 keeps one odd parameter from losing the whole line.
std::string Dump(const Json& json) {
    // An indent of -1 keeps the JSON on one line, which the one-record-per-line event file depends
    // on.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Every value is written as a string, so a fetched 3 is cached as "3"; ParseAnswer reads both
// forms back to the same text.
std::string MapText(const RemoteValues::Map& map) {
    Json json = Json::object();
    for (const auto& [key, value] : map) json[key] = value;
    return Dump(json);
}

// The cache was written by this class, but the store is a file the player can touch.
RemoteValues::Map ReadCachedMap(const char* key) {
    const std::string text = Prefs::GetString(key);
    // Empty text counts as no cache, so it gives an empty map without the warning below.
    if (text.empty()) return {};
    if (auto map = LocalAnalyticsPlatform::ParseAnswer(text)) return *map;
    Log::Warning(std::string("Remote configuration: the cached \"") + key +
                 "\" is damaged and is ignored");
    return {};
}

}  // namespace

// The worker's completion may still be calling into this object, so it has to finish before the
// members go.
LocalAnalyticsPlatform::~LocalAnalyticsPlatform() {
    worker_.Join();
}

void LocalAnalyticsPlatform::Awake() {
    std::lock_guard lock(mutex_);
    // Both maps are restored, so values fetched but not activated in an earlier run still wait for
    // Activate.
    values_.active = ReadCachedMap(kActiveKey);
    fetched_ = ReadCachedMap(kFetchedKey);
}

void LocalAnalyticsPlatform::OnDestroy() {
    // Fetches still in the queue are not started after this, and their completions are not called.
    worker_.Join();
    if (request_ != 0) Http::Cancel(request_);
    request_ = 0;
}

void LocalAnalyticsPlatform::CheckAndFixDependenciesAsync(DependencyDone done) {
    // Nothing on this machine can be missing; the answer still comes from the background,
    // so the game's hand-off to the main thread is the one it relies on for real.
    worker_.Start([done = std::move(done)] { done(DependencyStatus::Available); });
}

void LocalAnalyticsPlatform::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
}

void LocalAnalyticsPlatform::LogEvent(std::string_view name,
                                      std::span<const EventParameter> parameters) {
    // Tested before the collection switch, so a nameless event throws even while collection is
    // off.
    if (name.empty()) throw std::invalid_argument("an event needs a name");
    {
        // Locked for this test alone, because AppendLine takes the same mutex again.
        std::lock_guard lock(mutex_);
        if (!collection_) return;
    }
    Json line;
    line["event"] = name;
    line["params"] = Json::object();
    for (const EventParameter& p : parameters) {
        // The visit keeps each value's own kind: an integer 3 is written as 3, not "3". If a name
        // repeats, the last value wins.
        std::visit([&](const auto& value) { line["params"][p.name] = value; }, p.value);
    }
    line["time"] = UtcTimestamp();
    AppendLine(Dump(line));
}

void LocalAnalyticsPlatform::SetUserProperty(std::string_view name, std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        if (!collection_) return;
    }
    Json line;
    line["user_property"] = name;
    line["value"] = value;
    line["time"] = UtcTimestamp();
    AppendLine(Dump(line));
}

void LocalAnalyticsPlatform::AppendLine(const std::string& line) {
    // Held through the write, so lines from two threads cannot mix and writeFailing_ stays
    // consistent.
    std::lock_guard lock(mutex_);
    if (eventFile.empty()) return;
    std::error_code ec;
    // The error code only keeps this call from throwing; a missing folder shows up as a stream
    // that fails to open.
    std::filesystem::create_directories(eventFile.parent_path(), ec);
    std::ofstream out(eventFile, std::ios::app | std::ios::binary);
    if (out) {
        out << line << '\n';
        // Flushed before the stream is tested again, so an error in writing the buffered line is
        // noticed here.
        out.flush();
    }
    if (out) {
        writeFailing_ = false;
        return;
    }
    // Warns on the first failure of a run only; a successful write resets the flag, so a later
    // failure warns again.
    if (!writeFailing_) Log::Warning("Analytics: cannot write " + eventFile.string());
    writeFailing_ = true;
}

RemoteConfigSettings LocalAnalyticsPlatform::GetConfigSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void LocalAnalyticsPlatform::SetConfigSettings(const RemoteConfigSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void LocalAnalyticsPlatform::SetDefaults(const RemoteDefaults& defaults) {
    std::lock_guard lock(mutex_);
    values_.defaults = defaults;
}

void LocalAnalyticsPlatform::Fetch(double cacheExpirationSeconds, FetchDone done) {
    std::lock_guard lock(mutex_);
    queued_.push_back({cacheExpirationSeconds, std::move(done)});
}

void LocalAnalyticsPlatform::Update() {
    // The check's answer is settled at the first frame after it was asked for, whatever the
    // worker's timing: what it starts and queues is then in place on a frame the run fixes.
    worker_.Join();
    std::vector<PendingFetch> start;
    {
        // Locked only after the join: the worker's completion may call Fetch, which needs this
        // mutex, so waiting while holding it would deadlock.
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return;
        // Swapped out so the fetches start without the lock. A completion that calls Fetch again
        // lands in the emptied queue and is served next frame.
        start.swap(queued_);
    }
    for (PendingFetch& fetch : start) StartFetch(std::move(fetch));
}

void LocalAnalyticsPlatform::StartFetch(PendingFetch fetch) {
    // atof gives 0 for text that is not a number, and the test for fetchedAt > 0 then treats the
    // cache as never fetched.
    const double fetchedAt = std::atof(Prefs::GetString(kFetchedAtKey).c_str());
    const double age = Now() - fetchedAt;
    // With an expiry of 43200, an age of 43199 is fresh and 43200 is not. A negative age, from a
    // clock set back, is not fresh, and an expiry of 0 always goes past the cache.
    const bool fresh = fetchedAt > 0 && age >= 0 && age < fetch.expirySeconds;
    if (fresh && Prefs::HasKey(kFetchedKey)) {
        {
            std::lock_guard lock(mutex_);
            fetched_ = ReadCachedMap(kFetchedKey);
        }
        Finish(LastFetchStatus::Success, FetchFailureReason::None, std::move(fetch.done),
               FetchTaskState::Completed);
        return;
    }
    if (remoteConfigUrl.empty()) {
        Log::Info("Remote configuration: no URL is set; the defaults stay in force");
        // Completes within this call, without waiting for another frame.
        Finish(LastFetchStatus::Failure, FetchFailureReason::Error, std::move(fetch.done),
               FetchTaskState::Faulted);
        return;
    }
    // request_ holds one id, so an earlier request is cancelled before its id is overwritten.
    if (request_ != 0) Http::Cancel(request_);
    // The answer may arrive after this object is gone; the handle then gives null and the answer
    // is dropped.
    Handle<LocalAnalyticsPlatform> self(*this);
    request_ = Http::Get(remoteConfigUrl, fetchOptions,
                         [self, done = std::move(fetch.done)](const HttpResponse& response) {
                             if (LocalAnalyticsPlatform* p = self.Get())
                                 p->OnAnswer(response, done);
                         });
}

void LocalAnalyticsPlatform::OnAnswer(const HttpResponse& response, FetchDone done) {
    // The request is over, so OnDestroy or a later fetch must not cancel its id.
    request_ = 0;
    if (!response.ok) {
        Log::Warning("Remote configuration: fetch failed: " + response.error);
        Finish(LastFetchStatus::Failure, FetchFailureReason::Error, std::move(done),
               FetchTaskState::Faulted);
        return;
    }
    // An answer is taken whole or not at all; a rejected one leaves the earlier fetched values and
    // their cache as they were.
    std::optional<RemoteValues::Map> map = ParseAnswer(response.body);
    if (!map) {
        Log::Warning("Remote configuration: the answer is not an object of plain values");
        Finish(LastFetchStatus::Failure, FetchFailureReason::Invalid, std::move(done),
               FetchTaskState::Faulted);
        return;
    }
    // The map goes in before its time, so a new time is not stored ahead of the values it vouches
    // for.
    Prefs::SetString(kFetchedKey, MapText(*map));
    Prefs::SetString(kFetchedAtKey, std::to_string(Now()));
    {
        std::lock_guard lock(mutex_);
        fetched_ = std::move(*map);
    }
    Finish(LastFetchStatus::Success, FetchFailureReason::None, std::move(done),
           FetchTaskState::Completed);
}

void LocalAnalyticsPlatform::Finish(LastFetchStatus status, FetchFailureReason reason,
                                    FetchDone done, FetchTaskState state) {
    {
        // Recorded before the completion runs, because the completion leads to code that asks for
        // this status.
        std::lock_guard lock(mutex_);
        lastStatus_ = status;
        lastReason_ = reason;
    }
    if (done) done(state);
}

bool LocalAnalyticsPlatform::Busy() const {
    std::lock_guard lock(mutex_);
    return worker_.Started() || !queued_.empty();
}

LastFetchStatus LocalAnalyticsPlatform::GetLastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return lastStatus_;
}

FetchFailureReason LocalAnalyticsPlatform::GetLastFetchFailureReason() const {
    std::lock_guard lock(mutex_);
    return lastReason_;
}

bool LocalAnalyticsPlatform::Activate() {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        // Equal maps return false and skip the write to the store.
        if (values_.active == fetched_) return false;
        values_.active = fetched_;
        // The text is made under the lock, so the store is written without holding it.
        text = MapText(values_.active);
    }
    Prefs::SetString(kActiveKey, text);
    return true;
}

ConfigValue LocalAnalyticsPlatform::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.Get(key);
}

std::vector<std::string> LocalAnalyticsPlatform::Keys() const {
    std::lock_guard lock(mutex_);
    return values_.Keys();
}

std::optional<RemoteValues::Map> LocalAnalyticsPlatform::ParseAnswer(std::string_view body) {
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // is refused by the next test.
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    RemoteValues::Map map;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            map[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            // dump gives the JSON spelling: true becomes "true" and 3 becomes "3". Strings take
            // the branch above because dump would add quotes.
            map[key] = value.dump();
        } else {
            // One null, array or nested object refuses the whole answer.
            return std::nullopt;
        }
    }
    return map;
}

double LocalAnalyticsPlatform::Now() const {
    if (wallClock) return wallClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace hb
