/*
 * Reads themes.json into exactly the number of themes the game plays, tolerating faults in single
 * themes. LoadThemes fetches the text and ParseThemes checks it; the first valid theme fills each
 * gap, and each repair adds a warning. Only an unreadable file, a wrong outer structure or the
 * lack of any valid theme makes the load fail, and then the caller's themes and warnings stay
 * untouched.
 */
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
    // Alpha has to be given: [255, 255, 255] is refused.
    if (bytes.size() != 4) return r.Fail(field, "must be [r, g, b, a]");
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < 0 || bytes[i] > 255) {
            return r.Fail(ContentReader::Index(field, i), "must be within 0..255");
        }
    }
    // Written only after all four values passed, so a bad colour leaves the output as it was.
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool ReadTheme(ContentReader& r, const Json& item, const std::string& path, ThemeData& theme) {
    // The chain stops at the first failure, so a theme reports one fault and may be left half
    // filled.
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
                 std::string& error, std::vector<std::string>& warnings) {
    ContentReader r(source, error);
    Json root;
    const Json* array = nullptr;
    if (!r.Parse(text, root) || !r.KnownKeys(root, "", {"themes"}) ||
        !r.Array(root, "", "themes", array, true)) {
        return false;
    }
    if (array->empty()) return r.Fail("themes", "must hold 5 themes, holds none");
    // Each theme is read on its own, so that one fault costs that theme alone.
    std::vector<ThemeData> themes(array->size());
    std::vector<std::string> faults(array->size());
    int firstValid = -1;
    for (size_t i = 0; i < array->size(); ++i) {
        // A reader of its own sends this theme's message to its own slot, leaving the caller's
        // error for failures of the whole file.
        ContentReader one(source, faults[i]);
        if (ReadTheme(one, (*array)[i], ContentReader::Index("themes", i), themes[i])) {
            if (firstValid < 0) firstValid = static_cast<int>(i);
        }
    }
    if (firstValid < 0) {
        error = faults.front() + "; no theme of the file is usable";
        return false;
    }
    const ThemeData& standIn = themes[static_cast<size_t>(firstValid)];
    const std::string standInName =
        "themes[" + std::to_string(firstValid) + "] \"" + standIn.name + "\"";
    std::vector<std::string> notes;
    if (array->size() != kThemeFileCount) {
        std::string note =
            source + ": themes: must hold exactly 5 themes, holds " + std::to_string(array->size());
        note += array->size() > kThemeFileCount ? "; the first 5 are played"
                                                : "; " + standInName + " plays the missing ones";
        notes.push_back(note);
    }
    std::vector<ThemeData> played(kThemeFileCount, standIn);
    for (size_t i = 0; i < played.size() && i < themes.size(); ++i) {
        // An empty message is the mark of a valid theme. Faults past the fifth are not reported,
        // since those themes are not played.
        if (faults[i].empty()) {
            played[i] = themes[i];
        } else {
            notes.push_back(faults[i] + "; " + standInName + " plays in its place");
        }
    }
    out = std::move(played);
    warnings.insert(warnings.end(), notes.begin(), notes.end());
    return true;
}

bool LoadThemes(const std::filesystem::path& assetsDir, std::vector<ThemeData>& out,
                std::string& error, std::vector<std::string>& warnings) {
    const std::filesystem::path file = assetsDir / "themes.json";
    ContentReader r(file.string(), error);
    std::string text;
    if (!r.ReadFile(file, text)) return false;
    return ParseThemes(text, file.string(), out, error, warnings);
}

}  // namespace hb
