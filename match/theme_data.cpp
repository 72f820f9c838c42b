#include "match/theme_data.h"

#include <algorithm>

#include "match/content_reader.h"

namespace hb {
namespace {

using Json = ContentReader::Json;

bool ReadColor(ContentReader& r, const Json& object, const std::string& path, const char* key,
               Color& out) {
    std::vector<int> bytes;
    const std::string field = ContentReader::Join(path, key);
    if (!r.IntegerList(object, path, key, bytes, true)) return false;
    if (bytes.size() != 4) return r.Fail(field, "must be [r, g, b, a]");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < 0 || bytes[i] > 255) {
            return r.Fail(ContentReader::Index(field, i), "must be within 0..255");
        }
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool ReadTheme(ContentReader& r, const Json& item, const std::string& path, ThemeData& theme) {
    if (!r.Object(item, path) ||
        !r.KnownKeys(item, path, {"name", "terrain", "ambient", "fog", "camera"}) ||
        !r.String(item, path, "name", theme.name) ||
        !r.String(item, path, "terrain", theme.terrain) ||
        !ReadColor(r, item, path, "ambient", theme.ambient) ||
        !ReadColor(r, item, path, "fog", theme.fog) ||
        !ReadColor(r, item, path, "camera", theme.camera)) {
        return false;
    }
    if (std::find(kTerrainKinds.begin(), kTerrainKinds.end(), theme.terrain) ==
        kTerrainKinds.end()) {
        std::string known;
        for (std::string_view k : kTerrainKinds) known.append(known.empty() ? "" : ", ").append(k);
        return r.Fail(ContentReader::Join(path, "terrain"),
                      "\"" + theme.terrain + "\" is not a terrain (" + known + ")");
    }
    if (theme.name.empty()) return r.Fail(ContentReader::Join(path, "name"), "must not be empty");
    return true;
}

}  // namespace

bool ParseThemes(std::string_view text, const std::string& source, std::vector<ThemeData>& out,
                 std::string& error) {
    ContentReader r(source, error);
    Json root;
    const Json* array = nullptr;
    if (!r.Parse(text, root) || !r.KnownKeys(root, "", {"themes"}) ||
        !r.Array(root, "", "themes", array, true)) {
        return false;
    }
    if (array->size() != kThemeFileCount) {
        return r.Fail("themes",
                      "must hold exactly 5 themes, holds " + std::to_string(array->size()));
    }
    std::vector<ThemeData> themes(array->size());
    for (size_t i = 0; i < array->size(); ++i) {
        if (!ReadTheme(r, (*array)[i], ContentReader::Index("themes", i), themes[i])) return false;
    }
    out = std::move(themes);
    return true;
}

bool LoadThemes(const std::filesystem::path& assetsDir, std::vector<ThemeData>& out,
                std::string& error) {
    const std::filesystem::path file = assetsDir / "themes.json";
    ContentReader r(file.string(), error);
    std::string text;
    if (!r.ReadFile(file, text)) return false;
    return ParseThemes(text, file.string(), out, error);
}

}  // namespace hb
