#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sfx/buffer.h"

namespace hb::sfx {

// Peak level every shipped clip is normalised to: loud, with headroom for resampling.
inline constexpr double kPeakDb = -1.0;

struct SfxRecipe {
    std::string_view name;  // Exactly the resource name the sound manager loads.
    Buffer (*render)();
};

// Every sound id of the game in id order, so entry k is the clip loaded for id k. The last
// entry is the count marker; the game looks a resource of that name up as well, so it gets
// a short silent clip.
std::span<const SfxRecipe> SfxCatalog();

// A recipe's clip made ready to ship: DC removed, silent tail trimmed, edges faded and the
// peak normalised to kPeakDb.
Buffer RenderSfx(const SfxRecipe& recipe);

// Renders every clip into `directory` as <name>.wav, creating the directory when needed.
// Returns one message per failure; an empty list means every file was written.
std::vector<std::string> WriteAllSfx(const std::filesystem::path& directory);

}  // namespace hb::sfx
