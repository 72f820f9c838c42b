#include "app/asset_paths.h"

#include <system_error>

namespace hb {
namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(".") : exe.parent_path();
}

bool IsDir(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::vector<std::filesystem::path> FindResourceRoots(
    const std::optional<std::filesystem::path>& assets) {
    std::vector<std::filesystem::path> roots;
    const std::filesystem::path exeDir = ExecutableDir();
    if (assets) {
        roots.push_back(*assets);
    } else if (IsDir(exeDir / "assets")) {
        roots.push_back(exeDir / "assets");
    } else {
        roots.push_back(HB_SOURCE_ASSETS);
    }
    // Clips are made by the build, so they live in the build tree, not in assets/.
    for (const std::filesystem::path& p :
         {exeDir / "generated" / "sounds", exeDir.parent_path() / "generated" / "sounds",
          std::filesystem::path(HB_GENERATED_SOUNDS)}) {
        if (IsDir(p)) {
            roots.push_back(p);
            break;
        }
    }
    return roots;
}

}  // namespace hb
