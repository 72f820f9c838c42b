#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hb::icon {

// The game's icon: a ball half red, half green (the two sides of every match) on a dark
// rounded tile. It is drawn by code in both forms so the repository holds no image.

// RGBA pixels, top row first, size x size.
std::vector<uint8_t> Render(int size);

// The same picture as an SVG document.
std::string Svg();

// Writes huebrawl-<size>.png for each size and huebrawl.svg into the folder; the errors,
// one line each.
std::vector<std::string> WriteAll(const std::filesystem::path& folder,
                                  const std::vector<int>& sizes);

}  // namespace hb::icon
