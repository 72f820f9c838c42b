#include "app/asset_paths.h"

#include <fstream>
#include <string>
#include <system_error>

namespace hb {
namespace {

namespace fs = std::filesystem;

// How far above the binary a build tree's top may be (build/debug/app/huebrawl is one).
constexpr int kBuildTreeDepth = 3;

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(".") : exe.parent_path();
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// What an installed prefix holds beside bin/.
fs::path InstalledData(const fs::path& exeDir) {
    return exeDir.parent_path() / "share" / "huebrawl";
}

// The top of the build tree the binary sits in, found by the marker its configure step wrote.
std::optional<fs::path> BuildTreeTop(const fs::path& exeDir) {
    fs::path dir = exeDir;
    for (int up = 0; up <= kBuildTreeDepth && !dir.empty(); ++up) {
        if (IsFile(dir / kBuildTreeMarker)) return dir;
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::optional<fs::path> BuildTreeAssets(const fs::path& top) {
    std::ifstream marker(top / kBuildTreeMarker);
    std::string line;
    if (!std::getline(marker, line) || line.empty()) return std::nullopt;
    fs::path assets(line);
    if (assets.is_relative()) assets = top / assets;
    return IsDir(assets) ? std::optional<fs::path>(assets.lexically_normal()) : std::nullopt;
}

}  // namespace

std::vector<fs::path> FindResourceRoots(const std::optional<fs::path>& assets) {
    const fs::path exeDir = ExecutableDir();
    const fs::path installed = InstalledData(exeDir);
    const std::optional<fs::path> buildTree = BuildTreeTop(exeDir);

    std::vector<fs::path> roots;
    if (assets) {
        roots.push_back(*assets);
    } else if (IsDir(installed / "assets")) {
        roots.push_back(installed / "assets");
    } else if (IsDir(exeDir / "assets")) {
        roots.push_back(exeDir / "assets");
    } else if (std::optional<fs::path> source =
                   buildTree ? BuildTreeAssets(*buildTree) : std::nullopt) {
        roots.push_back(*source);
    } else {
        // Found nowhere: the start-up content check names this folder in its message.
        roots.push_back(installed / "assets");
    }
    // Clips are made by the build, so they live in the build tree, not in assets/.
    std::vector<fs::path> sounds = {installed / "sounds"};
    if (buildTree) sounds.push_back(*buildTree / "generated" / "sounds");
    for (const fs::path& p : sounds) {
        if (IsDir(p)) {
            roots.push_back(p);
            break;
        }
    }
    return roots;
}

std::optional<fs::path> FindWindowIcon() {
    const fs::path exeDir = ExecutableDir();
    std::vector<fs::path> icons = {exeDir.parent_path() / "share" / "icons" / "hicolor" / "64x64" /
                                   "apps" / "huebrawl.png"};
    if (std::optional<fs::path> top = BuildTreeTop(exeDir))
        icons.push_back(*top / "generated" / "icons" / "huebrawl-64.png");
    for (const fs::path& p : icons) {
        if (IsFile(p)) return p;
    }
    return std::nullopt;
}

}  // namespace hb
