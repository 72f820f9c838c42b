#include "engine/fatal.h"

#include <cstdlib>

#include "engine/log.h"

namespace hb {

void Fatal(std::string_view message) {
    // Echoed, so that a test's or a player's terminal shows why the game stopped.
    Log::SetEcho(true);
    Log::Error(message);
    std::abort();
}

}  // namespace hb
