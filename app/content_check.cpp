#include "app/content_check.h"

#include <system_error>
#include <vector>

#include "match/map_data.h"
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
    std::vector<std::string> warnings;
    std::vector<ThemeData> themes;
    if (!LoadThemes(assetsDir, themes, error, warnings)) return false;
    MapCatalogue maps;
    return LoadMapCatalogue(assetsDir, maps, error, warnings);
}

}  // namespace hb
