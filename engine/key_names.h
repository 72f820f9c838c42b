#pragma once

#include <string_view>

namespace hb {

// Whether SDL calls some key by this name, in lower case ("tab", "left ctrl", "keypad 1",
// "f13", "]"). The game reads only a few keys (KeyFromName); a script may press any key a
// keyboard has, and one the game does not read is simply not read. The table needs no SDL,
// so headless builds know the names too.
bool IsSdlKeyName(std::string_view lowerCaseName);

}  // namespace hb
