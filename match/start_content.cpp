#include "match/start_content.h"

#include <system_error>
#include <utility>

namespace hb {
namespace {

template <typename T>
struct Kept {
    std::filesystem::path dir;
    std::optional<T> content;
};

Kept<LoadedThemes>& KeptThemes() {
    static Kept<LoadedThemes> kept;
    return kept;
}

Kept<LoadedMaps>& KeptMaps() {
    static Kept<LoadedMaps> kept;
    return kept;
}

// The check and the scene find the folder by different routes (a relative --assets, the
// resource roots), so the same folder may be spelt two ways.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

template <typename T>
std::optional<T> Take(Kept<T>& kept, const std::filesystem::path& dir) {
    std::optional<T> content = std::exchange(kept.content, std::nullopt);
    if (content && !SameFolder(kept.dir, dir)) content.reset();
    return content;
}

}  // namespace

void KeepStartThemes(const std::filesystem::path& assetsDir, LoadedThemes themes) {
    KeptThemes() = {assetsDir, std::move(themes)};
}

void KeepStartMaps(const std::filesystem::path& assetsDir, LoadedMaps maps) {
    KeptMaps() = {assetsDir, std::move(maps)};
}

std::optional<LoadedThemes> TakeStartThemes(const std::filesystem::path& assetsDir) {
    return Take(KeptThemes(), assetsDir);
}

std::optional<LoadedMaps> TakeStartMaps(const std::filesystem::path& assetsDir) {
    return Take(KeptMaps(), assetsDir);
}

}  // namespace hb
