#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// The authored content of one map, as read from assets/maps/<name>.json. Plain data: the
// level builder turns it into scene objects. Units are world units; one box is 1 x 1 x 1 and
// sits on the integer cell (x, z), so a stack of `height` boxes has its top at y = height.
struct MapBoxData {
    int x = 0, z = 0;
    int height = 1;  // 1..3 stacked boxes
};

struct MapFighterData {
    float x = 0, z = 0;
    std::vector<int> boxes;  // indices into MapData::boxes it patrols; empty = on the ground
    int boxIndex = -1;       // -1, or an index into its own `boxes` list
    bool cup = false;        // carries the cup
    bool boss = false;       // the boss (boss map only, always the first fighter)
};

struct MapBombData {
    float x = 0, z = 0;
};

struct MapData {
    std::string name;
    // Seconds the opponent waits between throws, drawn between the two bounds.
    float opponentCDUpperBound = 0, opponentCDLowerBound = 0;
    // Chances in 0..1 that the opponent's throw lands where it aims, from its best to its worst.
    float accuracyUpper = 0, accuracyLower = 0, accuracyLowest = 0;
    std::vector<MapBoxData> boxes;
    std::vector<MapFighterData> fighters;
    std::vector<MapBombData> bombs;

    // The box whose cell holds the point (|x - box.x| < 0.5 and |z - box.z| < 0.5), or -1.
    int BoxAt(float x, float z) const;
    // The top of the box stack under the point, or 0 (the floor) when there is none.
    float GroundHeightAt(float x, float z) const;
};

// Every map the game plays: the three maps of the first level, the boss map of every fourth
// stage, and the list later levels walk through.
struct MapCatalogue {
    static constexpr int kFirstLevelCount = 3;
    static constexpr int kMinNormalCount = 12;

    std::vector<MapData> firstLevel;  // exactly kFirstLevelCount
    MapData boss;
    std::vector<MapData> normal;  // at least kMinNormalCount
};

// The arena the maps are authored in: cell centres and fighters stay inside these bounds.
struct MapArea {
    static constexpr float kMinX = -5, kMaxX = 5;
    static constexpr float kMinZ = -6, kMaxZ = 6;
    static constexpr int kMaxStack = 3;
};

enum class MapRole { Normal, Boss };

// Parses and validates one map. On failure returns false, leaves `out` untouched and sets
// `error` to "<source>: <field>: <what is wrong>", naming the field the way the JSON path
// reads (e.g. "fighters[4].boxes[1]: no box 9").
bool ParseMapData(std::string_view text, const std::string& source, MapRole role, MapData& out,
                  std::string& error);

// Reads assets/maps/index.json and every map it lists, validating each. A first-level or normal
// map that is missing or has a fault is played as the first valid map of its own list (else of
// the other list), and the fault, naming the file and the field, is added to `warnings`. The
// catalogue fails as a whole (false, with `error` naming the file and the field, and `out`
// untouched) when the index has a fault, the boss map has one (no other map has a boss), or no
// map of the two lists is valid.
bool LoadMapCatalogue(const std::filesystem::path& assetsDir, MapCatalogue& out, std::string& error,
                      std::vector<std::string>& warnings);

}  // namespace hb
