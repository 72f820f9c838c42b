#include "record/g_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "battle/fight_manager.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/scene_registry.h"
#include "engine/store_damage.h"
#include "framework/sound/sound_manager.h"
#include "match/game_manager.h"
#include "match/record_fixture.h"
#include "record/unreadable_record.h"

namespace hb {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

constexpr int kCols = UserData::itemsProgressColLength;

// What every rule relies on, whatever the record went through.
void ExpectSoundRecord(const UserData& r) {
    EXPECT_GE(r.level, 1);
    EXPECT_LE(r.level, UserData::maxLevel);
    EXPECT_GE(r.stage, 1);
    EXPECT_LE(r.stage, 4);
    EXPECT_GE(r.money, 0);
    EXPECT_LE(r.money, UserData::maxMoney);
    EXPECT_GE(r.elo, UserData::minElo);
    EXPECT_LE(r.elo, UserData::maxElo);
    int reserved = 0;
    for (int slot = 0; slot < 4; ++slot) {
        int nonZero = 0;
        for (int i = 0; i < kCols; ++i) {
            const int cell = r.itemsProgress[static_cast<size_t>(slot * kCols + i)];
            const bool used = i < UserData::itemCounts[static_cast<size_t>(slot)];
            EXPECT_GE(cell, 0);
            EXPECT_LE(cell, used ? 3 : 1) << "slot " << slot << " item " << i;
            nonZero += used && cell != 0;
            reserved += cell == 3;
        }
        EXPECT_EQ(r.unlockedItemCounts[static_cast<size_t>(slot)], nonZero) << "slot " << slot;
        EXPECT_GE(r.boughtItemCounts[static_cast<size_t>(slot)], 0);
        EXPECT_LE(r.boughtItemCounts[static_cast<size_t>(slot)],
                  UserData::itemCounts[static_cast<size_t>(slot)]);
        EXPECT_GE(r.itemIndices[static_cast<size_t>(slot)], -1);
        EXPECT_LT(r.itemIndices[static_cast<size_t>(slot)],
                  UserData::itemCounts[static_cast<size_t>(slot)]);
    }
    if (r.rareItem == ItemPair{0, 0}) {
        EXPECT_EQ(reserved, 0);
    } else {
        EXPECT_EQ(reserved, 1);
        EXPECT_TRUE(r.rareItem[0] == 2 || r.rareItem[0] == 3);
        const int* target = r.ItemCell(r.rareItem[0], r.rareItem[1]);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(*target, 3);
    }
    EXPECT_GE(r.rareItemProgress, 0);
    EXPECT_LE(r.rareItemProgress, 4);
    EXPECT_GE(r.rareItemStage, 1);
    EXPECT_LE(r.rareItemStage, 4);
}

class GSystemTest : public test::RecordTest {
protected:
    ~GSystemTest() override { SceneRegistry::Clear(); }

    GSystem& CreateSystem() { return Make("GSystem").AddComponent<GSystem>(); }

    // What an earlier run left in the store.
    void StoreRecordWithMoney(int money) {
        UserData saved;
        saved.money = money;
        saved.level = 2;
        saved.SaveData("UserData");
    }
};

TEST_F(GSystemTest, FirstRunStartsAFreshRecordWithoutSavingIt) {
    GSystem& system = CreateSystem();
    EXPECT_EQ(GSystem::Instance(), &system);
    ASSERT_TRUE(GSystem::userData.has_value());
    EXPECT_EQ(GSystem::userData->level, 1);
    EXPECT_EQ(GSystem::userData->stage, 1);
    EXPECT_EQ(GSystem::userData->Money(), 0);
    EXPECT_FALSE(Prefs::HasKey("UserData"));
}

TEST_F(GSystemTest, SoundsAreLoadedBeforeTheFirstFrame) {
    CreateSystem();
    auto& sound = Make("SoundManager").AddComponent<SoundManager>();
    EXPECT_FALSE(sound.isInit);
    Frames(1);
    EXPECT_TRUE(sound.isInit);
    EXPECT_EQ(Prefs::GetInt("sound"), 1);  // the first run writes both switches
}

TEST_F(GSystemTest, CreationLoadsTheSavedRecord) {
    StoreRecordWithMoney(420);
    CreateSystem();
    ASSERT_TRUE(GSystem::userData.has_value());
    EXPECT_EQ(GSystem::userData->money, 420);
    EXPECT_EQ(GSystem::userData->level, 2);
}

TEST_F(GSystemTest, SaveWritesTheLiveRecordAndTheDumpShowsExactlyThat) {
    GSystem::SaveUserData();  // no record yet: nothing to write
    EXPECT_FALSE(Prefs::HasKey("UserData"));
    EXPECT_EQ(GSystem::RecordJson(), "");
    CreateSystem();
    GSystem::userData->SetMoney(130);
    GSystem::SaveUserData();
    EXPECT_EQ(Prefs::GetString("UserData"), GSystem::RecordJson());
    EXPECT_THAT(GSystem::RecordJson(), HasSubstr("\"money\":130"));
    GSystem::LoadUserData();
    EXPECT_EQ(GSystem::userData->money, 130);
}

// The gameplay scene brings its own GSystem each time it is loaded again; the copy goes, but
// on its way it replaces the live record with the saved one.
TEST_F(GSystemTest, ReloadedScenesCopyGoesButReloadsTheSavedRecord) {
    SceneRegistry::Register("Gameplay1",
                            [](Scene& s) { s.CreateObject("GSystem").AddComponent<GSystem>(); });
    GSystem& system = CreateSystem();
    GSystem::userData->money = 999;  // changed in memory, never saved
    StoreRecordWithMoney(55);
    Frames(1);
    ASSERT_TRUE(scene->LoadScene("Gameplay1"));
    EXPECT_EQ(GSystem::userData->money, 55);
    Frames(1);
    EXPECT_EQ(GSystem::Instance(), &system);
    EXPECT_EQ(scene->roots().size(), 1u);
    EXPECT_EQ(scene->roots().front(), &system.gameObject());
}

TEST_F(GSystemTest, UnreadableSaveIsKeptAsideAndAFreshRecordStarts) {
    for (const char* text : {"{\"money\": 12", "not json at all", "[3, 4]", ""}) {
        SCOPED_TRACE(text);
        store.DeleteAll();
        GSystem::userData.reset();
        Prefs::SetString("UserData", text);
        LogCapture log;
        GSystem::LoadUserData();
        ASSERT_TRUE(GSystem::userData.has_value());
        EXPECT_EQ(GSystem::userData->money, 0);
        EXPECT_EQ(GSystem::userData->itemsProgress[69], 1);
        std::vector<std::string> kept = Prefs::KeysStartingWith("UserData.unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Prefs::GetString(kept[0], "(missing)"), text);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(kept[0]));
        // Saving the fresh record leaves the old text where it was put.
        GSystem::SaveUserData();
        EXPECT_EQ(Prefs::GetString(kept[0], "(missing)"), text);
    }
}

// Each unreadable save gets a key of its own; past the limit the oldest go first.
TEST_F(GSystemTest, EveryUnreadableSaveIsKeptUpToTheLimit) {
    constexpr int kSaves = static_cast<int>(kKeptUnreadableRecords) + 2;
    for (int i = 0; i < kSaves; ++i) {
        Prefs::SetString("UserData", "broken " + std::to_string(i));
        GSystem::LoadUserData();
        GSystem::SaveUserData();  // the fresh record takes the key, as in play
    }
    std::vector<std::string> kept = Prefs::KeysStartingWith("UserData.unreadable-");
    ASSERT_EQ(kept.size(), kKeptUnreadableRecords);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(Prefs::GetString(kept[i]), "broken " + std::to_string(i + 2)) << kept[i];
    }
}

// A value of another type (here an int) under the record's key is no record either: it is
// kept aside as it was, never overwritten by the first save.
TEST_F(GSystemTest, AValueOfAnotherTypeIsKeptAsideAsItWas) {
    Prefs::SetInt("UserData", 77);
    CreateSystem();
    EXPECT_EQ(GSystem::userData->level, 1);
    GSystem::SaveUserData();
    std::vector<std::string> kept = Prefs::KeysStartingWith("UserData.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Prefs::GetInt(kept[0]), 77);
}

// A row a later version wrote with a type tag this one does not know: in the real store it is
// moved aside tag and bytes as they were, and the first save does not overwrite it.
TEST_F(GSystemTest, ARecordOfAnUnknownTypeInTheFileStoreIsKeptAsItWas) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("hb_gsystem_" + std::to_string(std::random_device{}()));
    {
        std::unique_ptr<PreferenceStore> file = OpenPreferenceStore(dir);
        file->SetInt("music", 1);
    }
    test::RawDatabase(dir / kPreferenceFileName)
        .Exec("INSERT INTO prefs VALUES ('UserData', 7, x'C0FFEE')");
    {
        std::unique_ptr<PreferenceStore> file = OpenPreferenceStore(dir);
        Prefs::Install(file.get());
        CreateSystem();
        EXPECT_EQ(GSystem::userData->level, 1);
        GSystem::SaveUserData();
        Prefs::Install(&store);
    }
    test::RawDatabase db(dir / kPreferenceFileName);
    EXPECT_EQ(db.Text("SELECT type || ' ' || hex(value) FROM prefs "
                      "WHERE key LIKE 'UserData.unreadable-%'"),
              "7 C0FFEE");
    EXPECT_EQ(db.Text("SELECT type FROM prefs WHERE key = 'UserData'"), "2");
    std::filesystem::remove_all(dir);
}

TEST_F(GSystemTest, OddStoredArraysKeepTheirDefaults) {
    Prefs::SetString("UserData",
                     R"({"money": 80, "itemsProgress": [3, 3], "rareItem": [3, 7, 1],
                         "unlockedItemCounts": "four", "itemIndices": [0, 1, 2, 3]})");
    CreateSystem();
    const UserData& record = *GSystem::userData;
    EXPECT_EQ(record.money, 80);
    EXPECT_THAT(record.itemIndices, ::testing::ElementsAre(0, 1, 2, 3));
    // The table and the target keep their first-run values, so they still agree.
    ASSERT_NE(record.ItemCell(record.rareItem[0], record.rareItem[1]), nullptr);
    EXPECT_EQ(*record.ItemCell(record.rareItem[0], record.rareItem[1]), 3);
    EXPECT_TRUE(Prefs::KeysStartingWith("UserData.unreadable").empty());
}

// A saved record is taken field by field, so a hand edit or an old build's fault can leave any
// number in it. Each case spoils a sound record; the load brings every field back into range,
// keeps what was valid, says once what it changed and saves the mended record.
TEST_F(GSystemTest, ASavedRecordOutOfRangeIsMendedLoggedOnceAndSaved) {
    // Slot 2 item 5 is the sound record's rare target.
    const ItemPair target = {2, 5};
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
        std::function<void(const UserData&)> expect;
        const char* logged;  // a fragment of the one warning
    };
    auto cell = [](int slot, int index) { return static_cast<size_t>(slot * kCols + index); };
    const std::vector<Case> cases = {
        {"stage below", [](Json& j) { j["stage"] = 0; },
         [](const UserData& r) { EXPECT_EQ(r.stage, 1); }, "stage 0 -> 1"},
        {"stage above", [](Json& j) { j["stage"] = 9; },
         [](const UserData& r) { EXPECT_EQ(r.stage, 4); }, "stage 9 -> 4"},
        {"level below", [](Json& j) { j["level"] = -3; },
         [](const UserData& r) { EXPECT_EQ(r.level, 1); }, "level -3 -> 1"},
        {"level above", [](Json& j) { j["level"] = 2'000'000; },
         [](const UserData& r) { EXPECT_EQ(r.level, UserData::maxLevel); }, "level 2000000"},
        {"elo zero", [](Json& j) { j["elo"] = 0; },
         [](const UserData& r) { EXPECT_EQ(r.elo, 1.0f); }, "elo 0 -> 1"},
        {"elo huge", [](Json& j) { j["elo"] = 5000; },
         [](const UserData& r) { EXPECT_EQ(r.elo, UserData::maxElo); }, "elo 5000 -> 10"},
        {"money negative", [](Json& j) { j["money"] = -50; },
         [](const UserData& r) { EXPECT_EQ(r.money, 0); }, "money -50 -> 0"},
        {"money past the cap", [](Json& j) { j["money"] = 2'000'000'000; },
         [](const UserData& r) { EXPECT_EQ(r.money, UserData::maxMoney); }, "money 2000000000"},
        {"counts beyond the tables",
         [](Json& j) {
             j["unlockedItemCounts"] = {99, -1, 40, 0};
             j["boughtItemCounts"] = {99, -1, 3, 30};
         },
         [](const UserData& r) {
             EXPECT_EQ(r.unlockedItemCounts, (std::array<int, 4>{0, 0, 1, 1}));
             EXPECT_EQ(r.boughtItemCounts, (std::array<int, 4>{15, 0, 3, 23}));
         },
         "unlockedItemCounts[0] 99 -> 0"},
        {"equipped items outside their slots",
         [](Json& j) {
             j["itemIndices"] = {15, -2, 19, 23};
         },
         [](const UserData& r) { EXPECT_EQ(r.itemIndices, UserData::defaultItemIndices); },
         "itemIndices[3] 23 -> 0"},
        {"cells out of range and marks on impossible cells",
         [cell](Json& j) {
             j["itemsProgress"][cell(0, 3)] = 3;   // weapons are never rare targets: owned
             j["itemsProgress"][cell(2, 20)] = 3;  // past the hats
             j["itemsProgress"][cell(1, 2)] = 7;
             j["itemsProgress"][cell(3, 4)] = -1;
             j["itemsProgress"][cell(3, 9)] = 3;  // a second reservation
         },
         [target](const UserData& r) {
             EXPECT_EQ(r.rareItem, target);
             EXPECT_EQ(*r.ItemCell(0, 3), 1);
             EXPECT_EQ(*r.ItemCell(3, 9), 0);
         },
         "itemsProgress[3] 3 -> 1"},
        {"target that names no hat or skin takes the reserved cell",
         [](Json& j) {
             j["rareItem"] = {1, 4};
         },
         [target](const UserData& r) { EXPECT_EQ(r.rareItem, target); },
         "rareItem [1, 4] -> [2, 5]"},
        {"target owned and nothing reserved draws a new one",
         [cell](Json& j) {
             j["itemsProgress"][cell(2, 5)] = 1;
             j["unlockedItemCounts"][2] = 1;
         },
         [target](const UserData& r) {
             EXPECT_NE(r.rareItem, target);
             EXPECT_NE(r.rareItem, (ItemPair{0, 0}));
         },
         "rareItem [2, 5] -> "},
        {"a reserved cell without a target becomes the target",
         [](Json& j) {
             j["rareItem"] = {0, 0};
         },
         [target](const UserData& r) { EXPECT_EQ(r.rareItem, target); },
         "rareItem [0, 0] -> [2, 5]"},
        {"marks that are no position",
         [](Json& j) {
             j["failedLevel"] = 3;
             j["failedStage"] = 0;
             j["rematchLevel"] = -1;
             j["rematchStage"] = 2;
             j["rareItemProgress"] = 9;
             j["rareItemStage"] = 0;
         },
         [](const UserData& r) {
             EXPECT_EQ(r.failedLevel, 0);
             EXPECT_EQ(r.failedStage, 0);
             EXPECT_EQ(r.rematchLevel, 0);
             EXPECT_EQ(r.rematchStage, 0);
             EXPECT_EQ(r.rareItemProgress, 4);
             EXPECT_EQ(r.rareItemStage, 1);
         },
         "failedLevel 3 -> 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        GSystem::userData.reset();
        UserData sound;
        sound.itemsProgress.fill(0);
        sound.itemsProgress[cell(3, 0)] = 1;
        sound.itemsProgress[cell(2, 5)] = 3;
        sound.unlockedItemCounts = {0, 0, 1, 1};
        sound.rareItem = target;
        sound.money = 300;
        sound.level = 3;
        sound.stage = 2;
        Json json = Json::parse(sound.ToJSonString());
        c.spoil(json);
        Prefs::SetString("UserData", json.dump());
        LogCapture log;
        GSystem::LoadUserData();
        ASSERT_TRUE(GSystem::userData.has_value());
        const UserData& loaded = *GSystem::userData;
        ExpectSoundRecord(loaded);
        c.expect(loaded);
        // The fields the case did not spoil are kept.
        if (json["money"] == 300) {
            EXPECT_EQ(loaded.money, 300);
        }
        if (json["level"] == 3) {
            EXPECT_EQ(loaded.level, 3);
        }
        EXPECT_EQ(loaded.playerName, sound.playerName);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Prefs::GetString("UserData"), GSystem::RecordJson());
    }
}

TEST_F(GSystemTest, ARecordAtTheEdgesOfItsRangesLoadsUntouched) {
    UserData edge;
    edge.level = UserData::maxLevel;
    edge.stage = 4;
    edge.money = UserData::maxMoney;
    edge.elo = UserData::minElo;
    edge.itemIndices = {14, 15, 18, 22};
    edge.boughtItemCounts = {15, 16, 19, 23};
    edge.failedLevel = 7;
    edge.failedStage = 4;
    edge.rareItemLevel = UserData::maxLevel + 1;
    edge.rareItemStage = 1;
    edge.rareItemProgress = 4;
    edge.SaveData("UserData");
    const std::string saved = Prefs::GetString("UserData");
    LogCapture log;
    GSystem::LoadUserData();
    EXPECT_EQ(GSystem::RecordJson(), saved);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Everything owned (the debug panel's state) is sound too.
    GSystem::userData->OnDebug();
    GSystem::userData->rareItem = {0, 0};
    GSystem::SaveUserData();
    const std::string owned = Prefs::GetString("UserData");
    GSystem::LoadUserData();
    EXPECT_EQ(GSystem::RecordJson(), owned);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The rules read the one live record through GSystem::Record(); without one (no GSystem was
// made) they stop with a message naming the builders that make it, not a crash.
TEST_F(GSystemTest, TheRecordAskedForBeforeAnyGSystemLoadedOneStopsWithAMessage) {
    GSystem::userData.reset();
    EXPECT_DEATH(GSystem::Record(), "no progress record is loaded.*BuildGameplayScene");
    CreateSystem();
    EXPECT_EQ(&GSystem::Record(), &*GSystem::userData);
}

// A match manager missing from the scene names itself and the builder that should have made
// it; so does the match view the battle and the screens between matches ask for, which
// names the controller behind it.
TEST(RequiredManagers, AMissingMatchManagerStopsNamingTheBuilderThatMakesIt) {
    ASSERT_EQ(GameManager::Instance(), nullptr);
    ASSERT_EQ(MatchView::Instance(), nullptr);
    EXPECT_DEATH(GameManager::Required(), "GameManager is missing.*BuildGameManager");
    EXPECT_DEATH(MatchView::Required(), "GameManager is missing.*BuildGameManager");
    EXPECT_DEATH(FightManager::Required(), "FightManager is missing.*BuildFightManager");
}

// The view is the registered controller while it lives, and reads empty again once its
// object is destroyed, so a reloaded scene cannot reach the old match through it.
TEST(RequiredManagers, TheMatchViewIsTheLiveControllerAndGoesWithIt) {
    Scene scene;
    SceneObject& object = scene.CreateObject("GameManager");
    GameManager& gm = object.AddComponent<GameManager>();
    EXPECT_EQ(&MatchView::Required(), static_cast<MatchView*>(&gm));
    gm.phase = GameManager::kFight;
    EXPECT_EQ(MatchView::Required().phase, MatchView::kFight);
    scene.DestroyImmediate(object);
    EXPECT_EQ(MatchView::Instance(), nullptr);
    EXPECT_DEATH(MatchView::Required(), "GameManager is missing");
}

}  // namespace
}  // namespace hb
