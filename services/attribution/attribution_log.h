#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "services/attribution/attribution_service.h"

namespace hb {

// Attribution kept on the device: each event is appended as one JSON line,
//
//   {"event":"show_ir_rewarded_ads","params":{},"time":"2024-05-01T09:30:12.345Z","realtime":42.5}
//
// with the wall-clock time in UTC and the seconds of real time since start-up. A line is
// flushed as soon as it is written, so a crash loses at most the event being written.
// Failing to write never stops the game: the event is dropped with a warning.
class AttributionLog final : public AttributionService {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    // The log file; set in the scene. Empty keeps no file (each event is dropped with a
    // warning).
    std::filesystem::path file;

    // In debug mode every event is also written to the game's log.
    void SetIsDebug(bool isDebug) override { isDebug_ = isDebug; }
    // The key is kept for the session only; nothing writes it anywhere.
    void Init(std::string_view devKey, AttributionListener* listener) override;
    // A log on the device has no network to attribute the install: a listener hears that
    // there is no conversion data.
    void StartSDK() override;
    void SendEvent(std::string_view name, const Params& params) override;
    bool started() const { return started_; }
    bool hasDevKey() const { return !devKey_.empty(); }

    // The data directory the installed preference store writes to, or none when the
    // preferences are kept in memory only (no writable directory, or a test).
    static std::optional<std::filesystem::path> DataDirectory();

    // The line written for an event, without its newline.
    static std::string FormatLine(std::string_view name, const Params& params);

private:
    bool Append(const std::string& line, std::string& error);

    // One warning per run of failures, so a read-only disk does not flood the log.
    bool failing_ = false;
    bool isDebug_ = false;
    bool started_ = false;
    std::string devKey_;
    AttributionListener* listener_ = nullptr;
};

}  // namespace hb
