#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class LogLevel { Info, Warning, Error };

// The engine log. Every line goes to the installed sinks and into a ring of recent
// lines that the state dump and tests read. Logging allocates (it formats text), so
// per-frame code logs only on faults, never every frame.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // A sink receives every line from now on; the returned id removes it again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Lines kept for the dump, oldest first, each prefixed with its level; without the
    // platform's lines when `withPlatformLines` is false.
    static std::vector<std::string> Recent(std::size_t maxLines = 50,
                                           bool withPlatformLines = true);
    static void ClearRecent();

    // Whether warnings, errors and platform lines are also echoed to standard error (the app
    // turns this on).
    static void SetEcho(bool echo);

    static const char* LevelName(LogLevel level);

    // While one lives, the lines this thread writes are about the machine the game runs on (its
    // audio device, its performance band) rather than the game: logged as any other, but
    // marked, so that a record of the game's own run can leave them out and read the same on
    // every machine.
    class PlatformLines {
    public:
        PlatformLines();
        ~PlatformLines();
        PlatformLines(const PlatformLines&) = delete;
        PlatformLines& operator=(const PlatformLines&) = delete;
    };
    // Whether the line being written now (in a sink) is a platform line.
    static bool WritingPlatformLine();
};

// Collects log lines for the lifetime of a test, then detaches.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;

private:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    std::vector<Entry> entries_;
    std::vector<std::string> lines_;
    int sinkId_;
};

}  // namespace hb
