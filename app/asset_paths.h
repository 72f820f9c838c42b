#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace hb {

// Name of the file the configure step writes at the top of a build tree. Its first line is
// the assets folder of the sources that tree was configured from, relative to the file.
inline constexpr const char* kBuildTreeMarker = "huebrawl-build-tree";

// The resource roots for this run: the assets folder, then the folder of clips generated at
// build time. The assets folder is the one given, else the installed one
// (../share/huebrawl/assets beside the binary), else one next to the binary, else the one a
// build tree holding the binary names. Nothing is looked up by a path fixed at build time,
// so an installed prefix can be moved as a whole.
std::vector<std::filesystem::path> FindResourceRoots(
    const std::optional<std::filesystem::path>& assets);

// The 64 px icon the window shows, installed or generated in the build tree; none when
// neither is there.
std::optional<std::filesystem::path> FindWindowIcon();

}  // namespace hb
