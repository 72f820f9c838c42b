/*
 * Turns each event into one JSON line and appends it to a file that is opened and closed per
 * event. SendEvent formats the line, echoes it in debug mode and passes it to Append, whose
 * outcome drives failing_. Init has to come before StartSDK, because the start reports to the
 * listener that Init stored.
 */
#include "services/attribution/attribution_log.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "engine/time.h"
#include "services/development.h"
#include "services/utc_timestamp.h"

namespace hb {

std::optional<std::filesystem::path> AttributionLog::DataDirectory() {
    std::optional<std::filesystem::path> file = Prefs::Store().FilePath();
    if (!file) return std::nullopt;
    return file->parent_path();
}

std::string AttributionLog::FormatLine(std::string_view name, const Params& params) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = nlohmann::ordered_json::object();
    // The ordered object keeps the parameters in the order given. A repeated key keeps its first
    // place and takes the last value.
    for (const auto& [key, value] : params) line["params"][key] = value;
    line["time"] = UtcTimestamp();
    line["realtime"] = Time::realtimeAsDouble();
    // Replacing bad UTF-8 keeps one odd parameter from losing the whole event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AttributionLog::Init(std::string_view devKey, AttributionListener* listener) {
    devKey_ = devKey;
    listener_ = listener;
    if (devKey_.empty()) {
        Development::Log("AttributionLog: running without a developer key");
    }
}

void AttributionLog::StartSDK() {
    started_ = true;
    if (listener_) listener_->OnConversionDataFail("no attribution network on this device");
}

void AttributionLog::SendEvent(std::string_view name, const Params& params) {
    std::string error;
    const std::string line = FormatLine(name, params);
    if (isDebug_) Development::Log("AttributionLog: " + line);
    if (Append(line, error)) {
        failing_ = false;
        return;
    }
    // Two failures, a success and a third failure give two warnings: the success resets failing_.
    if (!failing_) {
        Development::Log("AttributionLog: event '" + std::string(name) + "' not saved: " + error,
                         LogType::Warning);
    }
    failing_ = true;
}

bool AttributionLog::Append(const std::string& line, std::string& error) {
    if (file.empty()) {
        error = "no log file (the data directory is not writable)";
        return false;
    }
    // The code is here so that a failure does not throw; a directory that cannot be made shows up
    // as the failed open below.
    std::error_code ec;
    // The directory may have been removed while the game ran; putting it back is cheap.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) {
        error = "cannot open " + file.string();
        return false;
    }
    out << line << '\n';
    // Flushing pushes the buffered bytes out now, so a full disk is seen by the check below and
    // not lost in the destructor.
    out.flush();
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace hb
