#include "match/g_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene_registry.h"
#include "engine/store_damage.h"
#include "framework/sound/sound_manager.h"
#include "match/record_fixture.h"
#include "match/unreadable_record.h"

namespace hb {
namespace {

using ::testing::HasSubstr;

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

}  // namespace
}  // namespace hb
