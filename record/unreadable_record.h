#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hb {

// Where stored record text that cannot be read goes, so a damaged save is never overwritten by
// the fresh record that replaces it. Each one is moved, exactly as stored, to a key of its own:
// name + ".unreadable-YYYYMMDD-HHMMSS" (with "-02", "-03"... for more within one second).
// Only the newest kKeptUnreadableRecords are kept; older ones are dropped, oldest first.
inline constexpr std::size_t kKeptUnreadableRecords = 5;

// The prefix every kept copy of the record name starts with.
std::string UnreadablePrefix(std::string_view name);

// Moves what is stored under name aside and logs one error giving why and where it went.
// Returns the key it went to, or an empty string when it could not be moved (also logged).
std::string KeepUnreadable(std::string_view name, std::string_view why);

}  // namespace hb
