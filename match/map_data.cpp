/*
 * Reads map files into plain data and lets nothing through that breaks the arena's rules.
 * LoadMapCatalogue reads the index, then has LoadMap fetch each file and ParseMapData check it.
 * Boxes are read before fighters and bombs, because the places of both are checked against them.
 * The first fault ends a read with false and leaves its message in the caller's error string.
 * Results are built in locals and moved out at the end, so a failed read does not disturb what the
 * caller already holds. Faulty maps of the two lists are replaced by a valid one, while a faulty
 * boss map fails the whole load.
 */
#include "match/map_data.h"

#include <cmath>
#include <cstdio>

#include "match/content_reader.h"

namespace hb {
namespace {

using Json = ContentReader::Json;

// Formats a point for fault messages; %g drops trailing zeros, so 2.5 and -3 read as "(2.5, -3)".
std::string Where(float x, float z) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(x), static_cast<double>(z));
    return text;
}

// The bounds themselves count as inside: x = 5 passes and x = 5.1 does not. A NaN fails the
// comparisons and is treated as outside.
bool InsideArea(float x, float z) {
    return x >= MapArea::kMinX && x <= MapArea::kMaxX && z >= MapArea::kMinZ && z <= MapArea::kMaxZ;
}

bool InsideCell(float x, float z, const MapBoxData& box) {
    return std::fabs(x - static_cast<float>(box.x)) < 0.5f &&
           std::fabs(z - static_cast<float>(box.z)) < 0.5f;
}

// After a success 0 < opponentCDLowerBound <= opponentCDUpperBound and 0 <= accuracyLowest <=
// accuracyLower <= accuracyUpper <= 1 hold. Equal neighbours are accepted, which gives a fixed
// value instead of a range.
bool ReadOpponent(ContentReader& r, const Json& root, MapData& map) {
    if (!r.Number(root, "", "opponentCDUpperBound", map.opponentCDUpperBound) ||
        !r.Number(root, "", "opponentCDLowerBound", map.opponentCDLowerBound) ||
        !r.Number(root, "", "accuracyUpper", map.accuracyUpper) ||
        !r.Number(root, "", "accuracyLower", map.accuracyLower) ||
        !r.Number(root, "", "accuracyLowest", map.accuracyLowest)) {
        return false;
    }
    if (map.opponentCDLowerBound <= 0) {
        return r.Fail("opponentCDLowerBound", "must be above 0 seconds");
    }
    if (map.opponentCDLowerBound > map.opponentCDUpperBound) {
        return r.Fail("opponentCDLowerBound", "must not exceed opponentCDUpperBound");
    }
    const std::pair<const char*, float> accuracies[] = {{"accuracyUpper", map.accuracyUpper},
                                                        {"accuracyLower", map.accuracyLower},
                                                        {"accuracyLowest", map.accuracyLowest}};
    for (const auto& [key, value] : accuracies) {
        if (value < 0 || value > 1) return r.Fail(key, "must be within 0..1");
    }
    if (map.accuracyLower > map.accuracyUpper) {
        return r.Fail("accuracyLower", "must not exceed accuracyUpper");
    }
    if (map.accuracyLowest > map.accuracyLower) {
        return r.Fail("accuracyLowest", "must not exceed accuracyLower");
    }
    return true;
}

// Keeps the boxes in file order, because fighters and fault messages refer to them by that
// position.
bool ReadBoxes(ContentReader& r, const Json& root, MapData& map) {
    const Json* array = nullptr;
    if (!r.Array(root, "", "boxes", array)) return false;
    // The read can succeed without finding a list; the map then simply has no boxes.
    if (!array) return true;
    for (size_t i = 0; i < array->size(); ++i) {
        const std::string path = ContentReader::Index("boxes", i);
        const Json& item = (*array)[i];
        MapBoxData box;
        if (!r.Object(item, path) || !r.KnownKeys(item, path, {"x", "z", "height"}) ||
            !r.Integer(item, path, "x", box.x) || !r.Integer(item, path, "z", box.z) ||
            !r.Integer(item, path, "height", box.height)) {
            return false;
        }
        if (!InsideArea(static_cast<float>(box.x), static_cast<float>(box.z))) {
            return r.Fail(path, "cell " +
                                    Where(static_cast<float>(box.x), static_cast<float>(box.z)) +
                                    " is outside the arena");
        }
        // The message spells the limit out, so it has to be changed together with
        // MapArea::kMaxStack.
        if (box.height < 1 || box.height > MapArea::kMaxStack) {
            return r.Fail(ContentReader::Join(path, "height"), "must be 1..3");
        }
        // One stack per cell is what makes the answer of BoxAt unique, since cells around
        // different integer centres do not overlap.
        for (size_t j = 0; j < map.boxes.size(); ++j) {
            if (map.boxes[j].x == box.x && map.boxes[j].z == box.z) {
                return r.Fail(path, "same cell as boxes[" + std::to_string(j) + "]");
            }
        }
        map.boxes.push_back(box);
    }
    return true;
}

// A fighter stands where its boxes say: on one of the boxes it patrols, or on open ground.
bool CheckFighterPlace(ContentReader& r, const std::string& path, const MapFighterData& f,
                       const MapData& map) {
    if (!InsideArea(f.x, f.z)) return r.Fail(path, Where(f.x, f.z) + " is outside the arena");
    const std::string boxesPath = ContentReader::Join(path, "boxes");
    // Standing on one of the listed boxes is enough: with boxes [4, 7], a fighter on box 7 passes
    // although box 4 is tested first.
    bool onOwnBox = false;
    for (size_t k = 0; k < f.boxes.size(); ++k) {
        const int b = f.boxes[k];
        // Has to come before map.boxes[b] is used below; an index from the file may be negative or
        // past the end.
        if (b < 0 || b >= static_cast<int>(map.boxes.size())) {
            return r.Fail(ContentReader::Index(boxesPath, k), "no box " + std::to_string(b));
        }
        for (size_t e = 0; e < k; ++e) {
            if (f.boxes[e] == b) {
                return r.Fail(ContentReader::Index(boxesPath, k),
                              "box " + std::to_string(b) + " listed twice");
            }
        }
        onOwnBox = onOwnBox || InsideCell(f.x, f.z, map.boxes[b]);
    }
    if (!f.boxes.empty() && !onOwnBox) {
        return r.Fail(path, Where(f.x, f.z) + " is not on any of its boxes");
    }
    // Without listed boxes the fighter counts as standing on the floor, so its point must lie in
    // no box's cell. A point exactly on a cell's edge is still accepted.
    if (f.boxes.empty()) {
        if (const int b = map.BoxAt(f.x, f.z); b >= 0) {
            return r.Fail(path, "a ground fighter at " + Where(f.x, f.z) + " is inside boxes[" +
                                    std::to_string(b) + "]; list the box or move it");
        }
    }
    // Counts within the fighter's own list and not within the map's: with boxes [4, 7], 1 means
    // box 7 and 2 is a fault. The cast keeps the comparison signed, as -1 would otherwise turn
    // into a huge unsigned number and be refused.
    if (f.boxIndex < -1 || f.boxIndex >= static_cast<int>(f.boxes.size())) {
        return r.Fail(ContentReader::Join(path, "boxIndex"),
                      std::to_string(f.boxIndex) + " is not -1 nor an index into its " +
                          std::to_string(f.boxes.size()) + " boxes");
    }
    return true;
}

// Needs the finished box list in `map`, so it must run after ReadBoxes.
bool ReadFighters(ContentReader& r, const Json& root, MapRole role, MapData& map) {
    const Json* array = nullptr;
    if (!r.Array(root, "", "fighters", array)) return false;
    if (array) {
        for (size_t i = 0; i < array->size(); ++i) {
            const std::string path = ContentReader::Index("fighters", i);
            const Json& item = (*array)[i];
            MapFighterData f;
            if (!r.Object(item, path) ||
                !r.KnownKeys(item, path, {"x", "z", "boxes", "boxIndex", "cup", "boss"}) ||
                !r.Number(item, path, "x", f.x) || !r.Number(item, path, "z", f.z) ||
                !r.IntegerList(item, path, "boxes", f.boxes) ||
                !r.Integer(item, path, "boxIndex", f.boxIndex, false) ||
                !r.Boolean(item, path, "cup", f.cup) || !r.Boolean(item, path, "boss", f.boss) ||
                !CheckFighterPlace(r, path, f, map)) {
                return false;
            }
            if (f.boss && (role != MapRole::Boss || i != 0)) {
                return r.Fail(ContentReader::Join(path, "boss"),
                              role == MapRole::Boss ? "only the first fighter is the boss"
                                                    : "a boss belongs on the boss map only");
            }
            map.fighters.push_back(std::move(f));
        }
    }
    // Stands outside the loop's branch so that a boss map with no fighter list at all is refused
    // too.
    if (role == MapRole::Boss && (map.fighters.empty() || !map.fighters.front().boss)) {
        return r.Fail("fighters[0].boss", "the boss map's first fighter must be the boss");
    }
    return true;
}

bool ReadBombs(ContentReader& r, const Json& root, MapData& map) {
    const Json* array = nullptr;
    if (!r.Array(root, "", "bombs", array)) return false;
    if (!array) return true;
    for (size_t i = 0; i < array->size(); ++i) {
        const std::string path = ContentReader::Index("bombs", i);
        const Json& item = (*array)[i];
        MapBombData bomb;
        if (!r.Object(item, path) || !r.KnownKeys(item, path, {"x", "z"}) ||
            !r.Number(item, path, "x", bomb.x) || !r.Number(item, path, "z", bomb.z)) {
            return false;
        }
        if (!InsideArea(bomb.x, bomb.z)) {
            return r.Fail(path, Where(bomb.x, bomb.z) + " is outside the arena");
        }
        // Relies on the boxes having been read already; against an empty list any point would pass
        // as open ground.
        if (const int b = map.BoxAt(bomb.x, bomb.z); b >= 0) {
            return r.Fail(path, Where(bomb.x, bomb.z) + " is inside boxes[" + std::to_string(b) +
                                    "]; bombs lie on the ground");
        }
        map.bombs.push_back(bomb);
    }
    return true;
}

// ParseMapData sets up a reader of its own on the same error string, so a fault in reading the
// file and one in its content reach the caller the same way.
bool LoadMap(const std::filesystem::path& mapsDir, const std::string& name, MapRole role,
             MapData& out, std::string& error) {
    const std::filesystem::path file = mapsDir / (name + ".json");
    ContentReader reader(file.string(), error);
    std::string text;
    if (!reader.ReadFile(file, text)) return false;
    MapData map;
    if (!ParseMapData(text, file.string(), role, map, error)) return false;
    // The notes written by StandInForFaults print this name, so a map that has none takes the name
    // of its file.
    if (map.name.empty()) map.name = name;
    out = std::move(map);
    return true;
}

// Map names become file names, so they are kept to plain lower-case words.
bool CheckMapName(ContentReader& r, const std::string& path, const std::string& name) {
    // Starts out false for an empty name. Dots and slashes are refused as well, which keeps the
    // file inside the maps folder: "boss_1" passes, "Boss" and "a/b" do not.
    bool plain = !name.empty();
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!plain) return r.Fail(path, "\"" + name + "\" is not a map name (a-z, 0-9, _)");
    return true;
}

// The maps of one list of the index, each either read or with its fault (an empty fault means
// the map read).
struct MapList {
    std::vector<MapData> maps;
    std::vector<std::string> faults;
};

// The results of LoadMap are dropped on purpose, as a fault is told by its text alone. Both
// vectors get their full size first, so entry i belongs to names[i] even when other maps fail, and
// a failed entry stays a blank map.
MapList LoadMapList(const std::filesystem::path& mapsDir, const std::vector<std::string>& names) {
    MapList list;
    list.maps.resize(names.size());
    list.faults.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        LoadMap(mapsDir, names[i], MapRole::Normal, list.maps[i], list.faults[i]);
    }
    return list;
}

// The pointer leads into the list, which must stay alive and keep its size while the pointer is in
// use.
const MapData* FirstValid(const MapList& list) {
    for (size_t i = 0; i < list.maps.size(); ++i) {
        if (list.faults[i].empty()) return &list.maps[i];
    }
    return nullptr;
}

// A map with a fault is played as the stand-in, so that a stage never opens on an empty arena
// and the other maps keep their places in the rotation.
std::vector<MapData> StandInForFaults(const MapList& list, const MapData& standIn,
                                      std::vector<std::string>& notes) {
    std::vector<MapData> maps = list.maps;
    for (size_t i = 0; i < maps.size(); ++i) {
        if (list.faults[i].empty()) continue;
        notes.push_back(list.faults[i] + "; map " + standIn.name + " plays in its place");
        maps[i] = standIn;
    }
    return maps;
}

}  // namespace

int MapData::BoxAt(float x, float z) const {
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (InsideCell(x, z, boxes[i])) return static_cast<int>(i);
    }
    return -1;
}

// The stack's box count serves directly as a height because one box is one unit tall: three boxes
// give 3.0. The -1 for open ground has to be caught before it is used as an index.
float MapData::GroundHeightAt(float x, float z) const {
    const int b = BoxAt(x, z);
    return b < 0 ? 0.0f : static_cast<float>(boxes[b].height);
}

// The chain stops at the first failing reader, so `error` tells of one fault even when the text
// has several.
bool ParseMapData(std::string_view text, const std::string& source, MapRole role, MapData& out,
                  std::string& error) {
    ContentReader r(source, error);
    Json root;
    MapData map;
    if (!r.Parse(text, root) ||
        !r.KnownKeys(root, "",
                     {"name", "opponentCDUpperBound", "opponentCDLowerBound", "accuracyUpper",
                      "accuracyLower", "accuracyLowest", "boxes", "fighters", "bombs"}) ||
        !r.String(root, "", "name", map.name, false) || !ReadOpponent(r, root, map) ||
        !ReadBoxes(r, root, map) || !ReadFighters(r, root, role, map) || !ReadBombs(r, root, map)) {
        return false;
    }
    out = std::move(map);
    return true;
}

// The stages differ in how they treat a fault: in the index or the boss map it ends the load, in
// the two lists it costs only the map concerned.
bool LoadMapCatalogue(const std::filesystem::path& assetsDir, MapCatalogue& out, std::string& error,
                      std::vector<std::string>& warnings) {
    const std::filesystem::path mapsDir = assetsDir / "maps";
    const std::filesystem::path indexFile = mapsDir / "index.json";
    ContentReader r(indexFile.string(), error);
    std::string text;
    Json index;
    std::vector<std::string> firstNames, normalNames;
    std::string bossName;
    if (!r.ReadFile(indexFile, text) || !r.Parse(text, index) ||
        !r.KnownKeys(index, "", {"firstLevel", "boss", "normal"}) ||
        !r.StringList(index, "", "firstLevel", firstNames) ||
        !r.String(index, "", "boss", bossName) || !r.StringList(index, "", "normal", normalNames) ||
        !CheckMapName(r, "boss", bossName)) {
        return false;
    }
    if (firstNames.size() != MapCatalogue::kFirstLevelCount) {
        return r.Fail("firstLevel",
                      "must list exactly 3 maps, lists " + std::to_string(firstNames.size()));
    }
    if (normalNames.size() < MapCatalogue::kMinNormalCount) {
        return r.Fail("normal",
                      "must list at least 12 maps, lists " + std::to_string(normalNames.size()));
    }
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"firstLevel", &firstNames}, {"normal", &normalNames}};
    // The names are all checked before the first map file is opened, so a malformed one is
    // reported as a fault of the index and not as a missing map.
    for (const auto& [key, names] : lists) {
        for (size_t i = 0; i < names->size(); ++i) {
            if (!CheckMapName(r, ContentReader::Index(key, i), (*names)[i])) return false;
        }
    }
    MapCatalogue catalogue;
    if (!LoadMap(mapsDir, bossName, MapRole::Boss, catalogue.boss, error)) return false;
    MapList first = LoadMapList(mapsDir, firstNames);
    MapList normal = LoadMapList(mapsDir, normalNames);
    const MapData* firstStandIn = FirstValid(first) ? FirstValid(first) : FirstValid(normal);
    const MapData* normalStandIn = FirstValid(normal) ? FirstValid(normal) : FirstValid(first);
    // This one test covers both pointers: each search ends in the other list, so they are null
    // only together. The first list has exactly three entries by now, so front() exists.
    if (!firstStandIn) {
        error = first.faults.front() + "; no map of the first level or normal lists is usable";
        return false;
    }
    // Collected apart from `warnings`, which the caller may already have filled, and appended
    // there only once the catalogue is complete.
    std::vector<std::string> notes;
    catalogue.firstLevel = StandInForFaults(first, *firstStandIn, notes);
    catalogue.normal = StandInForFaults(normal, *normalStandIn, notes);
    out = std::move(catalogue);
    warnings.insert(warnings.end(), notes.begin(), notes.end());
    return true;
}

}  // namespace hb
