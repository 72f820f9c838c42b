#pragma once

#include <filesystem>

namespace hb {

// Where the game keeps what it writes (the preference store): $XDG_DATA_HOME/huebrawl when
// that variable holds an absolute path, else $HOME/.local/share/huebrawl, else
// ./huebrawl-data beside wherever the game was started.
std::filesystem::path DefaultDataDir();

}  // namespace hb
