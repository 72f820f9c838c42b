#pragma once

#include <string_view>

namespace hb {

// Stops the program over a programming error (a manager the scene never made, a handle used
// after its object is gone): the message goes to the log and to standard error, whether or
// not the log echoes, then the process aborts. The game's own failures are not for this; they
// are logged and played through.
[[noreturn]] void Fatal(std::string_view message);

}  // namespace hb
