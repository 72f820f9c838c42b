/*
 * Formats the current local time through localtime_r, whose result goes into the caller's own
 * struct.
 */
#include "engine/file_stamp.h"

#include <ctime>

namespace hb {

std::string LocalFileStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

}  // namespace hb
