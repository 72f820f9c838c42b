#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace hb {

// One visual theme, as read from assets/themes.json: the terrain built around the arena and
// the three scene colours a stage switches to.
struct ThemeData {
    std::string name;
    std::string terrain;  // one of kTerrainKinds
    Color ambient;        // flat ambient light added to the white sun
    Color fog;            // blends the far terrain into the background
    Color camera;         // the camera's background (the sky)
};

// The terrains the content code knows how to build.
inline constexpr std::array<std::string_view, 5> kTerrainKinds = {"meadow", "desert", "snow",
                                                                  "beach", "volcano"};

inline constexpr int kThemeFileCount = 5;

// Reads assets/themes.json ({"themes": [{"name", "terrain", "ambient", "fog", "camera"}, ...]},
// colours as [r, g, b, a] in 0..255) into exactly five themes. A theme with a fault, and any
// theme missing from five, is played as the first valid theme of the file; each such fault is
// added to `warnings`, naming the file and the field. The file fails as a whole (false, with
// `out` untouched and `error` naming the file and the field) only when it cannot be read, is
// not {"themes": [...]}, or holds no valid theme.
bool LoadThemes(const std::filesystem::path& assetsDir, std::vector<ThemeData>& out,
                std::string& error, std::vector<std::string>& warnings);
// The same from text; `source` names it in errors.
bool ParseThemes(std::string_view text, const std::string& source, std::vector<ThemeData>& out,
                 std::string& error, std::vector<std::string>& warnings);

}  // namespace hb
