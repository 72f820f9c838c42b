/*
 * Checks how map files are read, at two levels. ParseMapData turns one JSON text into a MapData,
 * or fails with an error that names the file and field; the broken cases start from one valid map
 * and spoil it. LoadMapCatalogue reads an index and the maps it lists, puts a valid map in the
 * place of a bad one with a warning, and fails when that is impossible. The catalogue tests use
 * the shipped maps, or a temporary copy when files have to be damaged.
 */
#include "match/map_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace hb {
namespace {

using Json = nlohmann::ordered_json;

// A small valid map: a two-box platform with a fighter on it, one ground fighter, one bomb.
Json ValidMap() {
    // The broken cases below depend on these numbers. The first fighter stands on boxes[0], being
    // 0.2 from its centre in z, and the second leaves out its optional keys so that the defaults
    // can be checked. A change here can make a case break a different rule from the one it names.
    return Json::parse(R"({
        "opponentCDUpperBound": 3, "opponentCDLowerBound": 2,
        "accuracyUpper": 0.6, "accuracyLower": 0.4, "accuracyLowest": 0.2,
        "boxes": [{"x": -2, "z": 1, "height": 2}, {"x": -1, "z": 1, "height": 2}],
        "fighters": [{"x": -2, "z": 1.2, "boxes": [0, 1], "boxIndex": 0},
                     {"x": 1, "z": -1}],
        "bombs": [{"x": 3, "z": -1}]
    })");
}

// Goes through text, as a file would, so that syntax, types and ranges are all checked by the real
// parser. The fixed "test.json" becomes the prefix of each error.
bool Parse(const Json& map, MapRole role, MapData& out, std::string& error) {
    return ParseMapData(map.dump(), "test.json", role, out, error);
}

TEST(MapData, ReadsAValidMapWithDefaults) {
    MapData map;
    std::string error;
    ASSERT_TRUE(Parse(ValidMap(), MapRole::Normal, map, error)) << error;
    EXPECT_FLOAT_EQ(map.opponentCDUpperBound, 3);
    EXPECT_FLOAT_EQ(map.accuracyLowest, 0.2f);
    ASSERT_EQ(map.boxes.size(), 2u);
    EXPECT_EQ(map.boxes[1].x, -1);
    EXPECT_EQ(map.boxes[1].height, 2);
    ASSERT_EQ(map.fighters.size(), 2u);
    EXPECT_EQ(map.fighters[0].boxes, (std::vector<int>{0, 1}));
    EXPECT_EQ(map.fighters[0].boxIndex, 0);
    // The second fighter gives only x and z: an absent box list reads as empty, and an absent
    // boxIndex as -1.
    EXPECT_TRUE(map.fighters[1].boxes.empty());
    EXPECT_EQ(map.fighters[1].boxIndex, -1);
    EXPECT_FALSE(map.fighters[1].cup);
    EXPECT_FALSE(map.fighters[1].boss);
    ASSERT_EQ(map.bombs.size(), 1u);
    EXPECT_FLOAT_EQ(map.bombs[0].x, 3);
}

TEST(MapData, GroundHeightIsTheTopOfTheStackUnderThePoint) {
    MapData map;
    map.boxes = {{0, 0, 3}, {2, -1, 1}};
    // A box covers less than 0.5 to each side of its centre. (0.2, -0.3) falls in cell (0, 0),
    // height 3; (2.4, -1.4) is 0.4 from (2, -1) on both axes, height 1.
    EXPECT_FLOAT_EQ(map.GroundHeightAt(0.2f, -0.3f), 3);
    EXPECT_FLOAT_EQ(map.GroundHeightAt(2.4f, -1.4f), 1);
    EXPECT_FLOAT_EQ(map.GroundHeightAt(0.5f, 0), 0);  // the cell's edge is open ground
    EXPECT_FLOAT_EQ(map.GroundHeightAt(1, 0), 0);
    // The result is the position in the boxes list, or -1 where the cell holds none.
    EXPECT_EQ(map.BoxAt(2, -1), 1);
    EXPECT_EQ(map.BoxAt(-3, 4), -1);
}

struct BrokenCase {
    const char* what;
    // Spoils a fresh copy of the valid map in place, so no case sees another's change.
    std::function<void(Json&)> breakIt;
    const char* expected;  // part of the error, after "test.json: "
};

class MapDataBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(MapDataBroken, NamesTheField) {
    Json map = ValidMap();
    GetParam().breakIt(map);
    MapData out;
    // A marker: if a failed parse wrote to its output, the name or the fighter list checked below
    // would differ.
    out.name = "untouched";
    std::string error;
    EXPECT_FALSE(Parse(map, MapRole::Normal, out, error));
    // Searching backwards from position 0 can match at the start alone, so this tests the prefix.
    EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_EQ(out.name, "untouched");
    EXPECT_TRUE(out.fighters.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapDataBroken,
    ::testing::Values(
        BrokenCase{"missing number", [](Json& m) { m.erase("accuracyUpper"); },
                   "accuracyUpper: missing"},
        BrokenCase{"text number", [](Json& m) { m["opponentCDUpperBound"] = "3"; },
                   "opponentCDUpperBound: must be a number"},
        BrokenCase{"beyond float", [](Json& m) { m["accuracyLower"] = 1e39; },
                   "accuracyLower: must be a finite number"},
        BrokenCase{"zero pause", [](Json& m) { m["opponentCDLowerBound"] = 0; },
                   "opponentCDLowerBound: must be above 0"},
        BrokenCase{"bounds crossed", [](Json& m) { m["opponentCDLowerBound"] = 3.5; },
                   "opponentCDLowerBound: must not exceed opponentCDUpperBound"},
        BrokenCase{"accuracy above 1", [](Json& m) { m["accuracyUpper"] = 1.2; },
                   "accuracyUpper: must be within 0..1"},
        BrokenCase{"accuracy below 0", [](Json& m) { m["accuracyLowest"] = -0.1; },
                   "accuracyLowest: must be within 0..1"},
        BrokenCase{"accuracies unordered", [](Json& m) { m["accuracyLowest"] = 0.5; },
                   "accuracyLowest: must not exceed accuracyLower"},
        BrokenCase{"lower over upper", [](Json& m) { m["accuracyLower"] = 0.7; },
                   "accuracyLower: must not exceed accuracyUpper"},
        BrokenCase{"misspelt key", [](Json& m) { m["accuracyUper"] = 0.5; },
                   "accuracyUper: unknown key"},
        BrokenCase{"box off the arena", [](Json& m) { m["boxes"][1]["x"] = 6; },
                   "boxes[1]: cell (6, 1) is outside the arena"},
        BrokenCase{"box too tall", [](Json& m) { m["boxes"][0]["height"] = 4; },
                   "boxes[0].height: must be 1..3"},
        BrokenCase{"box without height", [](Json& m) { m["boxes"][0].erase("height"); },
                   "boxes[0].height: missing"},
        BrokenCase{"box between cells", [](Json& m) { m["boxes"][0]["x"] = -1.5; },
                   "boxes[0].x: must be an integer"},
        BrokenCase{"boxes stacked twice", [](Json& m) { m["boxes"][1]["x"] = -2; },
                   "boxes[1]: same cell as boxes[0]"},
        BrokenCase{"fighter patrols no box", [](Json& m) { m["fighters"][0]["boxes"][1] = 9; },
                   "fighters[0].boxes[1]: no box 9"},
        BrokenCase{"fighter lists a box twice", [](Json& m) { m["fighters"][0]["boxes"][1] = 0; },
                   "fighters[0].boxes[1]: box 0 listed twice"},
        BrokenCase{"fighter off its boxes", [](Json& m) { m["fighters"][0]["z"] = 3; },
                   "fighters[0]: (-2, 3) is not on any of its boxes"},
        BrokenCase{"ground fighter in a box",
                   [](Json& m) {
                       // This point is 0.3 from the centre of boxes[1], (-1, 1), on both axes, so
                       // it lies within the half-unit reach of the cell.
                       m["fighters"][1]["x"] = -1.3;
                       m["fighters"][1]["z"] = 0.7;
                   },
                   "fighters[1]: a ground fighter at (-1.3, 0.7) is inside boxes[1]"},
        BrokenCase{"fighter off the arena", [](Json& m) { m["fighters"][1]["x"] = -5.5; },
                   "fighters[1]: (-5.5, -1) is outside the arena"},
        BrokenCase{"boxIndex past its list", [](Json& m) { m["fighters"][0]["boxIndex"] = 2; },
                   "fighters[0].boxIndex: 2 is not -1 nor an index into its 2 boxes"},
        BrokenCase{"boxIndex on the ground", [](Json& m) { m["fighters"][1]["boxIndex"] = 0; },
                   "fighters[1].boxIndex"},
        BrokenCase{"cup as text", [](Json& m) { m["fighters"][1]["cup"] = "yes"; },
                   "fighters[1].cup: must be true or false"},
        BrokenCase{"fighter key misspelt", [](Json& m) { m["fighters"][1]["cupp"] = true; },
                   "fighters[1].cupp: unknown key"},
        BrokenCase{"boss on a normal map", [](Json& m) { m["fighters"][0]["boss"] = true; },
                   "fighters[0].boss: a boss belongs on the boss map only"},
        BrokenCase{"bomb on a box",
                   [](Json& m) {
                       // Only 0.2 from the centre of boxes[1] in x, and level with it in z.
                       m["bombs"][0]["x"] = -1.2;
                       m["bombs"][0]["z"] = 1;
                   },
                   "bombs[0]: (-1.2, 1) is inside boxes[1]"},
        BrokenCase{"bomb off the arena", [](Json& m) { m["bombs"][0]["z"] = 7; },
                   "bombs[0]: (3, 7) is outside the arena"},
        BrokenCase{"fighters not a list", [](Json& m) { m["fighters"] = Json::object(); },
                   "fighters: must be an array"},
        BrokenCase{"box not an object", [](Json& m) { m["boxes"][0] = 3; },
                   "boxes[0]: must be an object"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "box too
        // tall" becomes "box_too_tall". The names must also stay distinct after this. The cast is
        // needed because isalnum is undefined for negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(MapData, RefusesTextThatIsNotAJsonObject) {
    MapData out;
    std::string error;
    EXPECT_FALSE(ParseMapData("{\"boxes\": [", "broken.json", MapRole::Normal, out, error));
    // Where the text stops is named: the element the open list was waiting for.
    EXPECT_NE(error.find("broken.json: boxes[0]: not valid JSON"), std::string::npos) << error;
    // Valid JSON of the wrong kind: the fault is in the whole text, so no field stands between
    // file name and message.
    EXPECT_FALSE(ParseMapData("[1, 2]", "list.json", MapRole::Normal, out, error));
    EXPECT_EQ(error, "list.json: must be an object");
}

TEST(MapData, TheBossMapHasOneBossAndItComesFirst) {
    Json map = ValidMap();
    MapData out;
    std::string error;
    EXPECT_FALSE(Parse(map, MapRole::Boss, out, error));
    EXPECT_NE(error.find("fighters[0].boss: the boss map's first fighter must be the boss"),
              std::string::npos)
        << error;

    // Mends the fault just reported, so the same map now passes; marking the second fighter as
    // well then breaks the rule from the other side.
    map["fighters"][0]["boss"] = true;
    EXPECT_TRUE(Parse(map, MapRole::Boss, out, error)) << error;
    EXPECT_TRUE(out.fighters[0].boss);

    map["fighters"][1]["boss"] = true;
    EXPECT_FALSE(Parse(map, MapRole::Boss, out, error));
    EXPECT_NE(error.find("fighters[1].boss: only the first fighter is the boss"), std::string::npos)
        << error;
}

const std::filesystem::path kAssets = HB_TEST_ASSETS;

TEST(MapCatalogue, TheShippedMapsLoad) {
    MapCatalogue catalogue;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadMapCatalogue(kAssets, catalogue, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(catalogue.firstLevel.size(), 3u);
    EXPECT_GE(catalogue.normal.size(), 12u);
    EXPECT_EQ(catalogue.firstLevel[0].name, "first_1");
    EXPECT_EQ(catalogue.boss.name, "boss");
    ASSERT_FALSE(catalogue.boss.fighters.empty());
    EXPECT_TRUE(catalogue.boss.fighters[0].boss);
}

// What the designers agreed the maps are like; a retune that breaks it should be deliberate.
TEST(MapCatalogue, TheShippedMapsKeepTheirShape) {
    MapCatalogue catalogue;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadMapCatalogue(kAssets, catalogue, error, warnings)) << error;

    EXPECT_TRUE(catalogue.firstLevel[0].bombs.empty());
    EXPECT_FALSE(catalogue.firstLevel[1].boxes.empty());
    EXPECT_FALSE(catalogue.firstLevel[2].bombs.empty());
    bool firstHasCup = false;
    for (const MapFighterData& f : catalogue.firstLevel[2].fighters) firstHasCup |= f.cup;
    EXPECT_TRUE(firstHasCup);

    std::vector<const MapData*> all;
    for (const MapData& m : catalogue.firstLevel) all.push_back(&m);
    for (const MapData& m : catalogue.normal) all.push_back(&m);
    all.push_back(&catalogue.boss);
    for (const MapData* m : all) {
        // The line-ups form behind z = -5 and beyond z = 5; only boxes may stand there.
        for (const MapFighterData& f : m->fighters) {
            EXPECT_LE(std::fabs(f.z), 5.0f) << m->name;
        }
        for (const MapBombData& b : m->bombs) EXPECT_LE(std::fabs(b.z), 5.0f) << m->name;
    }
    const MapData* previous = nullptr;
    // Follows the order of the index. A map counts as at least as hard when neither CD bound rises
    // and no accuracy falls; equal values pass. Comparing neighbours is enough, since the order
    // then holds along the whole list. The first map has nothing to be compared with.
    for (const MapData& m : catalogue.normal) {
        EXPECT_GE(m.fighters.size(), 8u) << m.name;
        EXPECT_LE(m.fighters.size(), 18u) << m.name;
        EXPECT_LE(m.bombs.size(), 3u) << m.name;
        if (previous) {
            // Each map is at least as hard as the one before it.
            EXPECT_LE(m.opponentCDUpperBound, previous->opponentCDUpperBound) << m.name;
            EXPECT_LE(m.opponentCDLowerBound, previous->opponentCDLowerBound) << m.name;
            EXPECT_GE(m.accuracyUpper, previous->accuracyUpper) << m.name;
            EXPECT_GE(m.accuracyLower, previous->accuracyLower) << m.name;
            EXPECT_GE(m.accuracyLowest, previous->accuracyLowest) << m.name;
        }
        previous = &m;
    }
}

// A copy of the shipped maps in a temporary folder, to break one file at a time.
class MapCatalogueFiles : public ::testing::Test {
protected:
    MapCatalogueFiles() {
        // The test's name keeps tests of this fixture out of each other's folders. The seed can be
        // the same in two runs, so whatever an interrupted run left there is removed before
        // copying.
        dir = std::filesystem::temp_directory_path() /
              ("hb_maps_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "maps");
        std::filesystem::copy(kAssets / "maps", dir / "maps");
    }
    ~MapCatalogueFiles() override { std::filesystem::remove_all(dir); }

    void Write(const std::string& file, const std::string& text) {
        // The temporary stream replaces the old content and closes at the end of the statement, so
        // a load that follows reads the full text.
        std::ofstream(dir / "maps" / file) << text;
    }
    Json Read(const std::string& file) {
        std::ifstream in(dir / "maps" / file);
        return Json::parse(in);
    }

    std::filesystem::path dir;
};

// A broken or missing map must not leave an arena empty: the first valid map of its list plays
// in its place, the other maps keep theirs, and the fault is reported naming file and field.
TEST_F(MapCatalogueFiles, ABrokenOrMissingMapIsNamedAndTheFirstValidOnePlaysInItsPlace) {
    Json map = Read("normal_03.json");
    // Box 0 exists and 99 does not, so the error must point at the second entry, boxes[1].
    map["fighters"][0]["boxes"] = {0, 99};
    Write("normal_03.json", map.dump());
    std::filesystem::remove(dir / "maps" / "first_1.json");
    MapCatalogue out;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadMapCatalogue(dir, out, error, warnings)) << error;
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("first_1.json: cannot be read; map first_2 plays in its place"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("normal_03.json: fighters[0].boxes[1]: no box 99; map normal_01 "
                               "plays in its place"),
              std::string::npos)
        << warnings[1];
    ASSERT_EQ(out.firstLevel.size(), 3u);
    EXPECT_EQ(out.firstLevel[0].name, "first_2");
    EXPECT_EQ(out.firstLevel[2].name, "first_3");
    // An exact count: adding a normal map to the shipped index breaks this line, although the
    // loader itself asks for at least 12.
    ASSERT_EQ(out.normal.size(), 12u);
    EXPECT_EQ(out.normal[2].name, "normal_01");
    EXPECT_EQ(out.normal[3].name, "normal_04");
}

TEST_F(MapCatalogueFiles, WithNoFirstLevelMapANormalOneStandsIn) {
    for (const char* name : {"first_1.json", "first_2.json", "first_3.json"}) Write(name, "{");
    MapCatalogue out;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadMapCatalogue(dir, out, error, warnings)) << error;
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(out.firstLevel[1].name, "normal_01");
}

// The boss map has no stand-in (no other map has a boss), and with no valid map at all there is
// nothing to play: the catalogue fails naming the file.
TEST_F(MapCatalogueFiles, ABrokenBossOrNoValidMapFails) {
    Write("boss.json", "{");
    MapCatalogue out;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(LoadMapCatalogue(dir, out, error, warnings));
    EXPECT_NE(error.find("boss.json: not valid JSON"), std::string::npos) << error;
    // The normal maps are still valid here, yet none reach the caller: a failed load leaves the
    // catalogue empty.
    EXPECT_TRUE(out.normal.empty());

    // Puts the good boss map back so that the second half fails for want of other maps. The broken
    // file still exists, and without the overwrite option copy_file would report an error.
    std::filesystem::copy_file(kAssets / "maps" / "boss.json", dir / "maps" / "boss.json",
                               std::filesystem::copy_options::overwrite_existing);
    for (const auto& entry : std::filesystem::directory_iterator(dir / "maps")) {
        const std::string name = entry.path().filename().string();
        // The index has to stay, as it names the maps that are then found missing.
        if (name != "index.json" && name != "boss.json") std::filesystem::remove(entry.path());
    }
    // Drops the boss message, so the next check cannot pass on old text.
    error.clear();
    EXPECT_FALSE(LoadMapCatalogue(dir, out, error, warnings));
    EXPECT_NE(error.find("first_1.json: cannot be read; no map"), std::string::npos) << error;
    EXPECT_TRUE(out.normal.empty());
}

TEST_F(MapCatalogueFiles, TheIndexIsChecked) {
    struct Case {
        const char* index;
        const char* expected;
    };
    // Four of the five indexes also leave normal empty, so their expected messages rely on
    // firstLevel, boss and unknown keys being checked before the number of normal maps. "../boss"
    // is refused as a name, since map names must not lead out of the maps folder.
    const Case cases[] = {
        {R"({"firstLevel": ["first_1", "first_2"], "boss": "boss", "normal": []})",
         "index.json: firstLevel: must list exactly 3 maps, lists 2"},
        {R"({"firstLevel": ["first_1", "first_2", "first_3"], "boss": "boss",
             "normal": ["normal_01"]})",
         "index.json: normal: must list at least 12 maps, lists 1"},
        {R"({"firstLevel": ["first_1", "first_2", "first_3"], "normal": []})",
         "index.json: boss: missing"},
        {R"({"firstLevel": ["first_1", "first_2", "first_3"], "boss": "../boss", "normal": []})",
         "index.json: boss: \"../boss\" is not a map name"},
        {R"({"firstLevel": ["first_1", "first_2", "first_3"], "boss": "boss", "normal": [],
             "bonus": []})",
         "index.json: bonus: unknown key"},
    };
    // Only the index changes between cases; the copied maps stay valid, so the error can come from
    // the index alone.
    for (const Case& c : cases) {
        Write("index.json", c.index);
        MapCatalogue out;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(LoadMapCatalogue(dir, out, error, warnings));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hb
