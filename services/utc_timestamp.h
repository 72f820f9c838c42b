#pragma once

#include <string>

namespace hb {

// The wall-clock time as ISO 8601 in UTC with milliseconds ("2026-12-23T16:20:52.123Z"),
// the stamp every event log line of the services carries.
std::string UtcTimestamp();

}  // namespace hb
