/*
 * Turns each message into a level-prefixed line, echoes it to standard error if asked, keeps it in
 * a bounded history, then passes the raw message and level to the sinks in the order they were
 * added. One process-wide state behind one mutex holds sinks, history and echo flag; the platform
 * mark is counted per thread and needs no lock. The capture class is an ordinary sink, registered
 * by its constructor and removed by its destructor.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

namespace hb {
namespace {

struct RecentLine {
    std::string text;
    bool platform;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    std::deque<RecentLine> recent;
    int nextSinkId = 1;
    bool echo = false;
};

LogState& State() {
    // Built on first use, so a static object elsewhere may log from its constructor.
    static LogState state;
    return state;
}

constexpr std::size_t kRecentCapacity = 200;

// A depth rather than a flag, so leaving an inner scope keeps the outer one's mark.
thread_local int platformDepth = 0;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        std::string line = std::string(LevelName(level)) + ": " + std::string(message);
        // Standard error carries faults and what the platform says of the machine; the game's
        // information lines stay in the log.
        if (s.echo && (level != LogLevel::Info || platformDepth > 0))
            std::fprintf(stderr, "%s\n", line.c_str());
        // Moves the line away, so the echo has to come first.
        s.recent.push_back({std::move(line), platformDepth > 0});
        if (s.recent.size() > kRecentCapacity) s.recent.pop_front();
        for (auto& entry : s.sinks) sinks.push_back(entry.second);
    }
    // Sinks run outside the lock so that a sink may itself log.
    for (auto& sink : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing one twice cannot detach a later sink.
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Log::Recent(std::size_t maxLines, bool withPlatformLines) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> lines;
    // Walks from the newest back, so the limit drops the oldest. Skipped platform lines don't use
    // it up: from A, platform P, B, a limit of 2 without platform lines gives A, B.
    for (auto it = s.recent.rbegin(); it != s.recent.rend() && lines.size() < maxLines; ++it) {
        if (withPlatformLines || !it->platform) lines.push_back(it->text);
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

Log::PlatformLines::PlatformLines() {
    ++platformDepth;
}

Log::PlatformLines::~PlatformLines() {
    --platformDepth;
}

bool Log::WritingPlatformLine() {
    // Works inside a sink because sinks run on the writing thread, before Write returns.
    return platformDepth > 0;
}

void Log::ClearRecent() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        // Stored without the level prefix that Recent's lines carry.
        entries_.push_back({level, std::string(text)});
        lines_.emplace_back(text);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.level == level; }));
}

}  // namespace hb
