#pragma once

#include <string_view>

namespace hb {

// The message kinds the service code logs with.
enum class LogType { Error, Assert, Warning, Log, Exception };

// The log gate of the service code: a build whose settings turn service logging off gets
// silence from every facade at once.
class Development {
public:
    static inline bool isActiveLog = true;

    static void SetActiveLog(bool isActive) { isActiveLog = isActive; }

    // Writes s to the engine log at the level of its type while the gate is open. Errors
    // and exceptions are errors, warnings warnings, plain lines information; assertion
    // messages are dropped.
    static void Log(std::string_view s, LogType type = LogType::Log);
};

}  // namespace hb
