/*
 * Hands out numbered screenshot paths. The first request makes the folder and starts the counter
 * at the number of matching files; later requests only move the counter on past names already
 * taken. The size given in that first request decides which files are counted.
 */
#include "framework/screenshot/screenshot_names.h"

#include <system_error>

#include "engine/log.h"

namespace hb {

const char* ScreenshotNames::Extension(Format /*format*/) {
    return "png";
}

std::filesystem::path ScreenshotNames::uniqueFilename(int width, int height) {
    if (folder_.empty()) OpenFolder(width, height);
    // With files 0 and 2 left on disk the count is 2, so number 2 is tried, found to exist, and 3
    // is returned, leaving the counter at 4.
    std::filesystem::path path = PathFor(width, height, counter_++);
    // With an error code passed in, a failed check reads as false and ends the loop instead of
    // throwing.
    std::error_code ec;
    while (std::filesystem::exists(path, ec)) path = PathFor(width, height, counter_++);
    return path;
}

void ScreenshotNames::OpenFolder(int width, int height) {
    folder_ = root_ / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) Log::Warning("screenshots: cannot create " + folder_.string() + ": " + ec.message());
    // Earlier captures of this size, by the file name's own pattern. The size is matched up to
    // the "_" that follows it, so 1920x108 does not count the 1920x1080 captures.
    const std::string prefix =
        "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_";
    const std::string suffix = std::string(".") + Extension(format_);
    counter_ = 0;
    // If the folder cannot be opened, the iterator starts at its end and the counter stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix)) {
            ++counter_;
        }
    }
}

std::filesystem::path ScreenshotNames::PathFor(int width, int height, int number) const {
    return folder_ / ("screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
                      std::to_string(number) + "." + Extension(format_));
}

}  // namespace hb
