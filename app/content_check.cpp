#include "app/content_check.h"

#include <system_error>
#include <utility>
#include <vector>

#include "match/map_data.h"
#include "match/start_content.h"
#include "match/theme_data.h"
#include "scenes/shared/gameplay_tuning.h"

namespace hb {

bool CheckStartContent(const std::filesystem::path& assetsDir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) {
        error = assetsDir.string() + ": no such assets folder (see --assets)";
        return false;
    }
    GameplayTuning tuning;
    if (!LoadGameplayTuning(assetsDir / "gameplay.json", tuning, error)) return false;
    // The warnings are the scene's to log when it is built; it takes what was read here.
    LoadedThemes themes;
    if (!LoadThemes(assetsDir, themes.themes, error, themes.warnings)) return false;
    LoadedMaps maps;
    if (!LoadMapCatalogue(assetsDir, maps.maps, error, maps.warnings)) return false;
    KeepStartThemes(assetsDir, std::move(themes));
    KeepStartMaps(assetsDir, std::move(maps));
    return true;
}

}  // namespace hb
