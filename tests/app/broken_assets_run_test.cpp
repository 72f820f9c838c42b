#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"
#include "saved_record.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// The README invites editing the data files, so each case copies the shipped assets, breaks one
// file and runs the real game on the copy. A file the game cannot play without ends the start
// with exit status 1 and a message naming the file and the field; any other fault is logged and
// the first stage still plays to its end.
class BrokenAssetsRun : public ScriptedRunTest {
public:  // the cases' break functions take the fixture
    BrokenAssetsRun() { std::filesystem::copy(HB_TEST_ASSETS, assets(), kRecursive); }

    std::filesystem::path assets() const { return dir.path() / "assets"; }

    // A fresh copy for the next case, so that every case breaks exactly one file.
    void Reset() {
        std::filesystem::remove_all(assets());
        std::filesystem::remove_all(dir.path() / "data");
        std::filesystem::copy(HB_TEST_ASSETS, assets(), kRecursive);
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(assets() / file, std::ios::binary) << text;
    }
    void Truncate(const std::string& file) const {
        std::ifstream in(assets() / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Write(file, text.substr(0, text.size() / 2));
    }
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        std::ifstream in(assets() / file);
        Json json = Json::parse(in);
        edit(json);
        Write(file, json.dump());
    }
    // Sets the value at `pointer` to a number no type can hold, which JSON can spell but the
    // reader cannot parse.
    void TooLarge(const std::string& file, const char* pointer) const {
        Edit(file, [pointer](Json& j) { j[Json::json_pointer(pointer)] = kTooLargeMark; });
        std::ifstream in(assets() / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string quoted = std::string("\"") + kTooLargeMark + "\"";
        text.replace(text.find(quoted), quoted.size(), "1e999");
        Write(file, text);
    }
    std::string RunArgs() { return Args("bot on\nuntil phase 6 90\ndump\n"); }

    static constexpr const char* kTooLargeMark = "@too-large@";

    static constexpr auto kRecursive = std::filesystem::copy_options::recursive;
};

TEST_F(BrokenAssetsRun, ContentTheGameCannotPlayWithoutEndsTheStartNamingFileAndField) {
    struct Case {
        const char* name;
        std::function<void(BrokenAssetsRun&)> brk;
        std::string message;
        std::string detail = {};  // also in the error, where the library's words follow
    };
    const std::vector<Case> cases = {
        {"gameplay truncated", [](BrokenAssetsRun& t) { t.Truncate("gameplay.json"); },
         "gameplay.json: ", "not valid JSON"},
        {"gameplay field missing",
         [](BrokenAssetsRun& t) {
             t.Edit("gameplay.json", [](Json& j) { j["camera"].erase("fieldOfView"); });
         },
         "gameplay.json: camera.fieldOfView: missing"},
        {"gameplay field of the wrong type",
         [](BrokenAssetsRun& t) {
             t.Edit("gameplay.json", [](Json& j) { j["battle"]["speed"] = "fast"; });
         },
         "gameplay.json: battle.speed: expected a number"},
        {"gameplay speed that never lets the fight end",
         [](BrokenAssetsRun& t) {
             t.Edit("gameplay.json", [](Json& j) { j["battle"]["speedRunning"] = 0; });
         },
         "gameplay.json: battle.speedRunning: must be greater than 0"},
        {"gameplay missing",
         [](BrokenAssetsRun& t) { std::filesystem::remove(t.assets() / "gameplay.json"); },
         "gameplay.json: cannot be read"},
        {"themes truncated", [](BrokenAssetsRun& t) { t.Truncate("themes.json"); },
         "themes.json: ", "not valid JSON"},
        {"themes empty object", [](BrokenAssetsRun& t) { t.Write("themes.json", "{}"); },
         "themes.json: themes: missing"},
        {"themes null", [](BrokenAssetsRun& t) { t.Write("themes.json", "null"); },
         "themes.json: must be an object"},
        {"themes empty list",
         [](BrokenAssetsRun& t) { t.Write("themes.json", R"({"themes": []})"); },
         "themes.json: themes: must hold 5 themes, holds none"},
        {"map index", [](BrokenAssetsRun& t) { t.Write("maps/index.json", "{}"); },
         "maps/index.json: firstLevel: missing"},
        {"boss map", [](BrokenAssetsRun& t) { t.Truncate("maps/boss.json"); },
         "maps/boss.json: ", "not valid JSON"},
        {"gameplay number too large",
         [](BrokenAssetsRun& t) { t.TooLarge("gameplay.json", "/camera/fieldOfView"); },
         "gameplay.json: camera.fieldOfView: not valid JSON", "number overflow"},
        {"themes number too large",
         [](BrokenAssetsRun& t) { t.TooLarge("themes.json", "/themes/1/fog/2"); },
         "themes.json: themes[1].fog[2]: not valid JSON", "number overflow"},
        {"map index number too large",
         [](BrokenAssetsRun& t) { t.TooLarge("maps/index.json", "/firstLevel/0"); },
         "maps/index.json: firstLevel[0]: not valid JSON", "number overflow"},
        {"map index field of the wrong type",
         [](BrokenAssetsRun& t) {
             t.Edit("maps/index.json", [](Json& j) { j["firstLevel"] = 5; });
         },
         "maps/index.json: firstLevel: "},
        {"boss map number too large",
         [](BrokenAssetsRun& t) { t.TooLarge("maps/boss.json", "/boxes/0/x"); },
         "maps/boss.json: boxes[0].x: not valid JSON", "number overflow"},
        {"boss map field of the wrong type",
         [](BrokenAssetsRun& t) {
             t.Edit("maps/boss.json", [](Json& j) { j["accuracyLower"] = "good"; });
         },
         "maps/boss.json: accuracyLower: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.brk(*this);
        GameRun run = RunGame(RunArgs() + " --assets " + assets().string());
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr("huebrawl: " + (assets() / "").string() + c.message));
        EXPECT_THAT(run.err, HasSubstr(c.detail));
        EXPECT_EQ(run.out, "");  // not one frame ran
    }
    GameRun run = RunGame(RunArgs() + " --assets " + (dir.path() / "nowhere").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("nowhere: no such assets folder"));
}

TEST_F(BrokenAssetsRun, AFaultADefaultStandsInForIsLoggedOnceAndTheStagePlays) {
    struct Case {
        const char* name;
        std::function<void(BrokenAssetsRun&)> brk;
        std::string message;      // the one line naming the fault
        std::string detail = {};  // also on that line
    };
    const std::vector<Case> cases = {
        {"a theme",
         [](BrokenAssetsRun& t) {
             t.Edit("themes.json", [](Json& j) { j["themes"][0]["terrain"] = "moon"; });
         },
         "themes.json: themes[0].terrain: \"moon\" is not a terrain"},
        {"a first-level map", [](BrokenAssetsRun& t) { t.Truncate("maps/first_1.json"); },
         "maps/first_1.json: ", "not valid JSON"},
        {"a normal map",
         [](BrokenAssetsRun& t) { std::filesystem::remove(t.assets() / "maps/normal_05.json"); },
         "maps/normal_05.json: cannot be read; map normal_01 plays in its place"},
        {"skins", [](BrokenAssetsRun& t) { t.Write("skins.json", "{}"); },
         "skins.json: \"skins\" must list 23 looks"},
        {"identity", [](BrokenAssetsRun& t) { t.Truncate("identity.json"); },
         "identity.json: ", "not valid JSON"},
        {"ads", [](BrokenAssetsRun& t) { t.Truncate("ads.json"); }, "ads.json: ", "not valid JSON"},
        {"analytics", [](BrokenAssetsRun& t) { t.Truncate("analytics.json"); },
         "analytics.json: ", "not valid JSON"},
        {"remote defaults", [](BrokenAssetsRun& t) { t.Truncate("remote_defaults.json"); },
         "remote_defaults.json: ", "not valid JSON"},
        {"settings", [](BrokenAssetsRun& t) { t.Truncate("settings.json"); },
         "settings.json: ", "not valid JSON"},
        {"settings not an object", [](BrokenAssetsRun& t) { t.Write("settings.json", "[1]"); },
         "settings.json: not a JSON object"},
        // A number too large for any type, and a field of the wrong type, in each file.
        {"a normal map's number",
         [](BrokenAssetsRun& t) { t.TooLarge("maps/normal_05.json", "/accuracyUpper"); },
         "maps/normal_05.json: accuracyUpper: not valid JSON", "plays in its place"},
        {"a normal map's type",
         [](BrokenAssetsRun& t) { t.Edit("maps/normal_05.json", [](Json& j) { j["boxes"] = 3; }); },
         "maps/normal_05.json: boxes: ", "plays in its place"},
        {"a theme's type",
         [](BrokenAssetsRun& t) {
             t.Edit("themes.json", [](Json& j) { j["themes"][2]["camera"] = "blue"; });
         },
         "themes.json: themes[2].camera: must be an array", "plays in its place"},
        {"skins number", [](BrokenAssetsRun& t) { t.TooLarge("skins.json", "/skins/3/head"); },
         "skins.json: skins[3].head: not valid JSON"},
        {"identity number",
         [](BrokenAssetsRun& t) { t.TooLarge("identity.json", "/lookupTimeoutSeconds"); },
         "identity.json: lookupTimeoutSeconds: not valid JSON", "using defaults"},
        {"identity type",
         [](BrokenAssetsRun& t) {
             t.Edit("identity.json", [](Json& j) { j["lookupTimeoutSeconds"] = "slow"; });
         },
         "identity.json: lookupTimeoutSeconds: has the wrong type", "keeping its default"},
        {"ads number", [](BrokenAssetsRun& t) { t.TooLarge("ads.json", "/bannerDelaySeconds"); },
         "ads.json: bannerDelaySeconds: not valid JSON", "using defaults"},
        {"ads type",
         [](BrokenAssetsRun& t) {
             t.Edit("ads.json", [](Json& j) { j["bannerDelaySeconds"] = true; });
         },
         "ads.json: bannerDelaySeconds: has the wrong type", "keeping its default"},
        {"analytics number",
         [](BrokenAssetsRun& t) { t.TooLarge("analytics.json", "/remoteConfigFetchTimeExpire"); },
         "analytics.json: remoteConfigFetchTimeExpire: not valid JSON", "using defaults"},
        {"analytics type",
         [](BrokenAssetsRun& t) {
             t.Edit("analytics.json", [](Json& j) { j["remoteConfigFetchTimeExpire"] = "1h"; });
         },
         "analytics.json: remoteConfigFetchTimeExpire: has the wrong type"},
        {"remote defaults number",
         [](BrokenAssetsRun& t) {
             t.TooLarge("remote_defaults.json", "/default_max_games_between_interstitial_ads");
         },
         "remote_defaults.json: default_max_games_between_interstitial_ads: not valid JSON"},
        {"settings number",
         [](BrokenAssetsRun& t) { t.TooLarge("settings.json", "/attributionActive"); },
         "settings.json: attributionActive: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        c.brk(*this);
        GameRun run = RunGame(RunArgs() + " --assets " + assets().string());
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> naming;
        std::istringstream lines(run.err);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(c.message) != std::string::npos) naming.push_back(line);
        }
        ASSERT_EQ(naming.size(), 1u) << run.err;
        EXPECT_THAT(naming[0], HasSubstr(c.detail));
        Json dump = Json::parse(run.out);
        EXPECT_EQ(dump["phase"], 6);
        EXPECT_GT(dump["battle"]["total"].get<int>(), 0);
    }
}

// Every file the game reads from its assets, broken each way a disk, an editor or a bad
// download breaks a file. Whatever the damage, the game must not crash, must name the file,
// and must not lose the player's saved progress: a start it refuses leaves the store as it
// was, and a start it makes plays the saved record.
enum class Damage { Truncated, RandomBytes, WrongTypes, Utf16, HugeNumbers, HugeStrings };

const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Truncated:
            return "truncated";
        case Damage::RandomBytes:
            return "random_bytes";
        case Damage::WrongTypes:
            return "wrong_types";
        case Damage::Utf16:
            return "utf16";
        case Damage::HugeNumbers:
            return "huge_numbers";
        case Damage::HugeStrings:
            return "huge_strings";
    }
    return "?";
}

// Every value of the document swapped for one of another kind, objects kept as objects so a
// reader gets past the top level.
void WrongTypes(Json& j) {
    for (auto& [key, value] : j.items()) {
        if (value.is_object()) {
            WrongTypes(value);
        } else if (value.is_string()) {
            value = 7;
        } else if (value.is_array()) {
            value = "[]";
        } else if (value.is_number()) {
            value = Json::array({value});
        } else {
            value = Json::object();
        }
    }
}

void EveryLeaf(Json& j, const std::function<void(Json&)>& change) {
    if (j.is_structured()) {
        for (auto& [key, value] : j.items()) EveryLeaf(value, change);
    } else {
        change(j);
    }
}

std::string Utf16(const std::string& text) {
    std::string out = "\xFF\xFE";  // little-endian byte order mark; the text is ASCII
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

struct BadAsset {
    std::string file;
    Damage damage;
    // Set when the damaged file is still one the game may play as it is (free text grown
    // long), so nothing need be said of it.
    bool stillValid = false;
};

void PrintTo(const BadAsset& c, std::ostream* os) {
    *os << c.file << " " << DamageName(c.damage);
}

class BadAssetRun : public BrokenAssetsRun, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssetRun, NeitherCrashesNorLosesTheSaveAndNamesTheFile) {
    const BadAsset& c = GetParam();
    const std::filesystem::path data = dir.path() / "data";
    SaveMarkedRecord(data);
    switch (c.damage) {
        case Damage::Truncated:
            Truncate(c.file);
            break;
        case Damage::RandomBytes: {
            std::mt19937 random(7);
            std::string bytes(4096, '\0');
            for (char& b : bytes) b = static_cast<char>(random());
            Write(c.file, bytes);
            break;
        }
        case Damage::WrongTypes:
            Edit(c.file, WrongTypes);
            break;
        case Damage::Utf16: {
            std::ifstream in(assets() / c.file, std::ios::binary);
            Write(c.file, Utf16({std::istreambuf_iterator<char>(in), {}}));
            break;
        }
        case Damage::HugeNumbers:
            Edit(c.file, [](Json& j) {
                EveryLeaf(j, [](Json& v) {
                    if (v.is_number_float()) v = 1e308;
                    if (v.is_number_unsigned()) v = std::numeric_limits<std::uint64_t>::max();
                    if (v.is_number_integer()) v = std::numeric_limits<std::int64_t>::min();
                });
            });
            break;
        case Damage::HugeStrings:
            Edit(c.file, [](Json& j) {
                EveryLeaf(j, [](Json& v) {
                    if (v.is_string()) v = v.get<std::string>() + std::string(100000, 'W');
                });
            });
            break;
    }
    // Long enough for the autoplayer to start the match on whatever the file now says.
    GameRun run = RunGame(Args("bot on\nwait 4\ndump\n") + " --assets " + assets().string());
    ASSERT_TRUE(EndedWithoutCrash(run));
    if (!c.stillValid) {
        EXPECT_THAT(run.err, HasSubstr(c.file));
    }
    EXPECT_TRUE(RecordKept(data, run.err));
    if (run.status == 0) {
        EXPECT_EQ(Json::parse(run.out)["record"]["playerName"], kKeeperName);
    } else {
        EXPECT_EQ(run.out, "");
    }
}

// Whether the shipped file holds a value the check accepts.
bool Holds(const std::string& file, const std::function<bool(const Json&)>& check) {
    Json j = Json::parse(std::ifstream(std::filesystem::path(HB_TEST_ASSETS) / file));
    bool found = false;
    EveryLeaf(j, [&](Json& v) { found = found || check(v); });
    return found;
}

// The files the headless game reads (device_profile.json is read only with a window, to
// score the machine; it is left out here).
std::vector<BadAsset> BadAssetCases() {
    const std::vector<Damage> every = {Damage::Truncated, Damage::RandomBytes, Damage::WrongTypes,
                                       Damage::Utf16,     Damage::HugeNumbers, Damage::HugeStrings};
    // Each of these files has a reader of its own; every damage goes to each, but for a file
    // with no number or no string to make huge.
    const char* const own[] = {"gameplay.json",  "themes.json",          "skins.json",
                               "settings.json",  "identity.json",        "ads.json",
                               "analytics.json", "remote_defaults.json", "maps/index.json",
                               "maps/boss.json", "maps/first_1.json",    "maps/normal_01.json"};
    std::vector<BadAsset> cases;
    for (const char* file : own) {
        for (Damage d : every) {
            if (d == Damage::HugeNumbers &&
                !Holds(file, [](const Json& v) { return v.is_number(); }))
                continue;
            if (d == Damage::HugeStrings &&
                !Holds(file, [](const Json& v) { return v.is_string(); }))
                continue;
            cases.push_back({file, d});
        }
    }
    // The other maps share the map reader: one damage each, turning through them.
    const char* const maps[] = {"maps/first_2.json",   "maps/first_3.json",   "maps/normal_02.json",
                                "maps/normal_03.json", "maps/normal_04.json", "maps/normal_05.json",
                                "maps/normal_06.json", "maps/normal_07.json", "maps/normal_08.json",
                                "maps/normal_09.json", "maps/normal_10.json", "maps/normal_11.json",
                                "maps/normal_12.json"};
    // Maps hold no strings, so the turn is through the other five.
    for (std::size_t i = 0; i < std::size(maps); ++i) {
        cases.push_back({maps[i], every[i % (every.size() - 1)]});
    }
    for (BadAsset& c : cases) {
        // The defaults are the remote values' stand-ins, free text included.
        if (c.file == "remote_defaults.json" && c.damage == Damage::HugeStrings) {
            c.stillValid = true;
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadAssetRun, ::testing::ValuesIn(BadAssetCases()),
                         [](const ::testing::TestParamInfo<BadAsset>& info) {
                             std::string name =
                                 info.param.file + "_" + DamageName(info.param.damage);
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace hb::test
