#include "engine/data_dir.h"

#include <cstdlib>

namespace hb {

std::filesystem::path DefaultDataDir() {
    // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "huebrawl";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "huebrawl";
    }
    return std::filesystem::path("huebrawl-data");
}

}  // namespace hb
