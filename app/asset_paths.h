#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace hb {

// The resource roots for this run: the assets folder (given, next to the binary, or in
// the source tree) and the folder of clips generated at build time.
std::vector<std::filesystem::path> FindResourceRoots(
    const std::optional<std::filesystem::path>& assets);

}  // namespace hb
