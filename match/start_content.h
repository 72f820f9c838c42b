#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "match/map_data.h"
#include "match/theme_data.h"

namespace hb {

// What one successful LoadThemes or LoadMapCatalogue returned, warnings included.
struct LoadedThemes {
    std::vector<ThemeData> themes;
    std::vector<std::string> warnings;
};
struct LoadedMaps {
    MapCatalogue maps;
    std::vector<std::string> warnings;
};

// The start-up check reads the themes and every map before the first frame, and the gameplay
// scene then needs the very same files: parsing them twice was a quarter of a second of a
// browser's start. The check keeps what it read here and the scene's first build takes it, so
// each file is parsed once. A take hands the content out at most once and only for the folder
// it was read from; a later build (or another folder) reads the files afresh, as it always did.
void KeepStartThemes(const std::filesystem::path& assetsDir, LoadedThemes themes);
void KeepStartMaps(const std::filesystem::path& assetsDir, LoadedMaps maps);
std::optional<LoadedThemes> TakeStartThemes(const std::filesystem::path& assetsDir);
std::optional<LoadedMaps> TakeStartMaps(const std::filesystem::path& assetsDir);

}  // namespace hb
