/*
 * Checks the player's record: its first-run values, the table of item states, the random choice of
 * a rare item, and the trip to JSON text and back. Items lie in one flat table of four slots with
 * equal row lengths, though the slots hold different numbers of real items, so a row may end in
 * unused cells. A separate count per slot has to agree with the non-zero cells among the real
 * items. RecordTest supplies an empty in-memory store and a seeded generator, which makes the
 * draws repeatable.
 */
#include "record/user_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/random.h"
#include "match/record_fixture.h"
#include "record/storage_data_base.h"

namespace hb {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// The row length, 23, is that of the longest slot: slot 3 starts at cell 3 * 23 = 69, and four
// rows make 92 cells.
constexpr int kCols = UserData::itemsProgressColLength;

// Plain indexing without a range check, unlike UserData::ItemCell, which answers null for a pair
// that names no item.
int Cell(const UserData& record, int slot, int index) {
    return record.itemsProgress[slot * kCols + index];
}

// Stops at the slot's real item count, so the unused cells at the end of a row stay out of the
// sum. Any non-zero state counts, including the 3 of a reserved rare item.
int NonZeroCells(const UserData& record, int slot) {
    int n = 0;
    for (int i = 0; i < UserData::itemCounts[slot]; ++i) n += Cell(record, slot, i) != 0;
    return n;
}

// Owns an item the way the rules do, keeping the table and the counts in step.
void Own(UserData& record, int slot, int index) {
    // The count rises only when the cell was 0. A reserved item, state 3, is already counted, so
    // owning it changes the cell alone.
    int& cell = record.itemsProgress[slot * kCols + index];
    if (cell == 0) ++record.unlockedItemCounts[slot];
    cell = 1;
}

// Compares the stored fields one by one, so a failure names the field. The coin callback is left
// out because it is not saved. A newly stored field needs a line here, or its loss on loading
// would go unnoticed.
void ExpectSameRecord(const UserData& a, const UserData& b) {
    EXPECT_EQ(a.playerName, b.playerName);
    EXPECT_EQ(a.countryCode, b.countryCode);
    EXPECT_EQ(a.elo, b.elo);
    EXPECT_EQ(a.isFirstTimeOpen, b.isFirstTimeOpen);
    EXPECT_EQ(a.isPlayingGame, b.isPlayingGame);
    EXPECT_EQ(a.isPlayAds, b.isPlayAds);
    EXPECT_EQ(a.isHideUI, b.isHideUI);
    EXPECT_EQ(a.ratingPanelOpened, b.ratingPanelOpened);
    EXPECT_EQ(a.money, b.money);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.stage, b.stage);
    EXPECT_EQ(a.itemIndices, b.itemIndices);
    EXPECT_EQ(a.itemsProgress, b.itemsProgress);
    EXPECT_EQ(a.unlockedItemCounts, b.unlockedItemCounts);
    EXPECT_EQ(a.boughtItemCounts, b.boughtItemCounts);
    EXPECT_EQ(a.rematchLevel, b.rematchLevel);
    EXPECT_EQ(a.rematchStage, b.rematchStage);
    EXPECT_EQ(a.failedLevel, b.failedLevel);
    EXPECT_EQ(a.failedStage, b.failedStage);
    EXPECT_EQ(a.powerup, b.powerup);
    EXPECT_EQ(a.rareItem, b.rareItem);
    EXPECT_EQ(a.rareItemProgress, b.rareItemProgress);
    EXPECT_EQ(a.rareItemLevel, b.rareItemLevel);
    EXPECT_EQ(a.rareItemStage, b.rareItemStage);
}

// A record in which every stored field differs from its first-run value.
UserData PlayedRecord() {
    UserData record;
    // The quotes inside the name have to be escaped in the JSON text and restored on reading.
    record.playerName = "Ana \"Ace\" Lu";
    record.countryCode = "PT";
    // 1.25 is exact in binary, so comparing it with plain equality after the round trip is sound.
    record.elo = 1.25f;
    record.isFirstTimeOpen = false;
    record.isPlayingGame = true;
    record.isPlayAds = false;
    record.isHideUI = true;
    record.ratingPanelOpened = true;
    record.money = 1350;
    record.level = 3;
    record.stage = 4;
    record.itemIndices = {2, 5, -1, 7};
    Own(record, 0, 2);
    Own(record, 1, 5);
    Own(record, 3, 7);
    // State 2 is written by hand because Own would store 1; the count is then raised by hand too.
    // The cell is 2 * 23 + 11 = 57.
    record.itemsProgress[2 * kCols + 11] = 2;
    ++record.unlockedItemCounts[2];
    record.boughtItemCounts = {1, 1, 0, 1};
    record.rematchLevel = 3;
    record.rematchStage = 2;
    record.failedLevel = 2;
    record.failedStage = 3;
    record.powerup = true;
    record.rareItemProgress = 3;
    record.rareItemLevel = 2;
    record.rareItemStage = 4;
    return record;
}

using UserDataTest = test::RecordTest;

TEST_F(UserDataTest, FirstRunRecordOwnsTheFirstSkinAndReservesOneHatOrSkin) {
    std::map<int, int> targetsBySlot;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Must come before the record is made, since the constructor draws the rare item.
        Random::InitState(seed);
        UserData record;
        EXPECT_EQ(record.level, 1);
        EXPECT_EQ(record.stage, 1);
        EXPECT_EQ(record.Money(), 0);
        EXPECT_EQ(record.elo, 1.0f);
        EXPECT_TRUE(record.isFirstTimeOpen && record.isPlayAds);
        EXPECT_FALSE(record.isPlayingGame || record.isHideUI || record.ratingPanelOpened);
        EXPECT_FALSE(record.powerup);
        EXPECT_THAT(record.itemIndices, ElementsAre(-1, -1, -1, 0));
        EXPECT_THAT(record.boughtItemCounts, Each(0));
        EXPECT_EQ(record.rematchLevel + record.rematchStage, 0);
        EXPECT_EQ(record.failedLevel + record.failedStage, 0);
        EXPECT_EQ(record.rareItemProgress, 0);
        EXPECT_EQ(record.rareItemLevel, 1);
        EXPECT_EQ(record.rareItemStage, 1);
        // Cell 69 is slot 3, index 0: the first skin, owned from the start and also the one worn.
        EXPECT_EQ(record.itemsProgress[69], 1);

        auto [slot, index] = record.rareItem;
        ASSERT_TRUE(slot == 2 || slot == 3) << "seed " << seed;
        ASSERT_NE(record.ItemCell(slot, index), nullptr);
        EXPECT_EQ(*record.ItemCell(slot, index), 3);
        int threes = 0, ones = 0;
        for (int cell : record.itemsProgress) {
            threes += cell == 3;
            ones += cell == 1;
        }
        EXPECT_EQ(threes, 1);
        EXPECT_EQ(ones, 1);
        // A reserved item counts as unlocked. A hat target gives 0, 0, 1, 1; a skin target gives
        // 0, 0, 0, 2, because the first skin is in the same slot.
        EXPECT_THAT(record.unlockedItemCounts,
                    ElementsAre(0, 0, slot == 2 ? 1 : 0, slot == 3 ? 2 : 1));
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(record.unlockedItemCounts[s], NonZeroCells(record, s));
        ++targetsBySlot[slot];
    }
    // Both hats and skins get reserved across runs.
    EXPECT_GT(targetsBySlot[2], 0);
    EXPECT_GT(targetsBySlot[3], 0);
}

TEST_F(UserDataTest, RareDrawPicksEachLockedHatAndSkinAlike) {
    UserData record;
    // Undoes the constructor's reservation, cell and count together, so that the locked items are
    // known. This has to precede the Own calls: if one of them hit the reserved item, clearing it
    // afterwards would lock an item meant to be owned.
    record.itemsProgress[record.rareItem[0] * kCols + record.rareItem[1]] = 0;
    --record.unlockedItemCounts[record.rareItem[0]];
    for (int i : {0, 4, 18}) Own(record, 2, i);
    for (int i : {1, 2, 22}) Own(record, 3, i);
    // 16 locked hats and 19 locked skins (the first skin is owned).
    constexpr int kLocked = 16 + 19;
    // 35 items times 200 gives 7000 draws, about 200 for each item. The limits of 100 and 300 lie
    // some seven standard deviations away, so an even draw stays well inside them.
    constexpr int kPerItem = 200;
    std::map<std::pair<int, int>, int> drawn;
    for (int n = 0; n < kLocked * kPerItem; ++n) {
        // The draw only names an item and does not reserve it, so the same 35 stay locked for the
        // whole loop.
        ItemPair pair = record.GetRandomRareItem();
        const int* cell = record.ItemCell(pair[0], pair[1]);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(*cell, 0) << pair[0] << "/" << pair[1];
        ++drawn[{pair[0], pair[1]}];
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(kLocked));
    for (const auto& [item, times] : drawn) {
        EXPECT_GT(times, kPerItem / 2) << item.first << "/" << item.second;
        EXPECT_LT(times, kPerItem * 3 / 2) << item.first << "/" << item.second;
    }
}

TEST_F(UserDataTest, RareDrawWithNothingLockedGivesNoneWithoutDrawing) {
    UserData record;
    record.OnDebug();
    RandomState before = Random::GetState();
    // The pair 0, 0 means no item. It cannot be mistaken for a draw, because only slots 2 and 3
    // are drawn from.
    EXPECT_THAT(record.GetRandomRareItem(), ElementsAre(0, 0));
    // An unchanged generator state shows that no random number was used up, so later draws are not
    // shifted.
    EXPECT_EQ(Random::GetState(), before);
}

// A stored record is used as it is, so its counts may disagree with its cells or be absurd.
// The draw must still stay inside the slot it names.
TEST_F(UserDataTest, RareDrawOnOddStoredCountsStaysInsideTheSlot) {
    struct Case {
        const char* what;
        std::array<int, 4> counts;
        bool allOwned;
    };
    const Case cases[] = {
        {"counts claim locked items that are owned", {0, 0, 0, 0}, true},
        {"counts below zero", {0, 0, -50, -7}, false},
        {"counts past the slot size", {0, 0, 40, 99}, false},
        {"extreme counts", {0, 0, INT_MIN, INT_MAX}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData record;
        // OnDebug sets the counts as well, so the row's own counts must be written after it.
        if (c.allOwned) record.OnDebug();
        record.unlockedItemCounts = c.counts;
        for (int n = 0; n < 100; ++n) {
            ItemPair pair = record.GetRandomRareItem();
            // Finding nothing is an accepted answer here; only a pair that claims to be an item
            // has to name a real one.
            if (pair == ItemPair{0, 0}) continue;
            ASSERT_TRUE(pair[0] == 2 || pair[0] == 3);
            ASSERT_NE(record.ItemCell(pair[0], pair[1]), nullptr) << pair[1];
        }
    }
}

TEST_F(UserDataTest, ItemCellNamesOnlyRealItems) {
    UserData record;
    EXPECT_EQ(record.ItemCell(3, 0), &record.itemsProgress[69]);
    EXPECT_EQ(record.ItemCell(0, 14), &record.itemsProgress[14]);
    // Slot 0 ends at index 14 and slot 2 at 18, so indices 15 and 19 fall on unused cells that
    // exist in the table but are no items. Both 3, 23 and 4, 0 would be cell 92, one past the end.
    // The INT_MAX pair would overflow if the cell were worked out before the range check.
    for (ItemPair pair : {ItemPair{0, 15}, ItemPair{2, 19}, ItemPair{3, 23}, ItemPair{4, 0},
                          ItemPair{-1, 0}, ItemPair{2, -1}, ItemPair{INT_MAX, INT_MAX}}) {
        EXPECT_EQ(record.ItemCell(pair[0], pair[1]), nullptr) << pair[0] << "/" << pair[1];
    }
}

TEST_F(UserDataTest, MoneyTellsTheCallbackOnceAfterTheValueIsInPlace) {
    UserData record;
    record.SetMoney(40);  // no callback installed: nothing to call
    std::vector<int> seen;
    // The callback reads the money back from the record, so seeing 250 proves the value was stored
    // before the call. The earlier 40 is absent because no callback was set then.
    record.onCoinChanged = [&] { seen.push_back(record.Money()); };
    record.SetMoney(250);
    EXPECT_THAT(seen, ElementsAre(250));
    EXPECT_EQ(record.money, 250);
}

TEST_F(UserDataTest, OnDebugOwnsEveryCellIncludingTheUnusedOnes) {
    UserData record;
    record.OnDebug();
    EXPECT_THAT(record.itemsProgress, Each(1));
    // The counts cover real items only: they add up to 73, while all 92 cells are set to 1.
    EXPECT_THAT(record.unlockedItemCounts, ElementsAre(15, 16, 19, 23));
}

TEST_F(UserDataTest, SavedRecordLoadsBackFieldByField) {
    UserData played = PlayedRecord();
    // Set so that the check below means something: the loaded record must come without a callback
    // even though the saved one had it.
    played.onCoinChanged = [] {};
    played.SaveData("UserData");
    std::optional<UserData> loaded = UserData::LoadData("UserData");
    ASSERT_TRUE(loaded.has_value());
    ExpectSameRecord(*loaded, played);
    EXPECT_FALSE(loaded->onCoinChanged);
}

TEST_F(UserDataTest, SavedTextHasTheStoredFieldsInDeclarationOrderAndNothingElse) {
    UserData record;
    record.SaveData("UserData");
    std::string text = Prefs::GetString("UserData");
    EXPECT_EQ(text, record.ToJSonString());
    // OrderedJson keeps the keys in the order of the text; a type that sorts its keys would hide a
    // change of order.
    OrderedJson json = OrderedJson::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    EXPECT_THAT(
        keys, ElementsAre("playerName", "countryCode", "elo", "isFirstTimeOpen", "isPlayingGame",
                          "isPlayAds", "isHideUI", "ratingPanelOpened", "money", "level", "stage",
                          "itemIndices", "itemsProgress", "unlockedItemCounts", "boughtItemCounts",
                          "rematchLevel", "rematchStage", "failedLevel", "failedStage", "powerup",
                          "rareItem", "rareItemProgress", "rareItemLevel", "rareItemStage"));
    EXPECT_EQ(json["itemsProgress"].size(), 92u);
    // A first-run elo is 1.0, which must be written as a decimal number and not as the whole
    // number 1.
    EXPECT_TRUE(json["elo"].is_number_float());
    EXPECT_TRUE(json["isPlayAds"].is_boolean());
    EXPECT_TRUE(json["playerName"].is_string());
}

TEST_F(UserDataTest, ReadingStartsFromDefaultsAndKeepsThemForUnfitValues) {
    struct Case {
        const char* text;
        int money;
        int level;
        int firstProgressCell;
    };
    // Each field is judged alone: bad money keeps its default of 0 while the level beside it is
    // still read. 2.5 is not a whole number and 3000000000 is above INT_MAX, so both count as
    // unfit. Unknown fields are passed over.
    const Case cases[] = {
        {R"({})", 0, 1, 0},
        {R"({"money": 75})", 75, 1, 0},
        {R"({"money": "lots", "level": 2})", 0, 2, 0},
        {R"({"level": 2.5, "money": 9})", 9, 1, 0},
        {R"({"money": 3000000000})", 0, 1, 0},
        // A table of the wrong length, or with a bad cell, is kept whole at its default.
        {R"({"itemsProgress": [1, 1, 1]})", 0, 1, 0},
        {R"({"itemsProgress": [1, 1, "x"]})", 0, 1, 0},
        {R"({"unknownField": 1, "money": 5})", 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<UserData> record = UserData::FromJSonString(c.text);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->money, c.money);
        EXPECT_EQ(record->level, c.level);
        EXPECT_EQ(record->itemsProgress[0], c.firstProgressCell);
        // Shows that the table still holds its first-run content, with the first skin owned, and
        // was not cleared or partly overwritten.
        EXPECT_EQ(record->itemsProgress[69], 1);
        EXPECT_THAT(record->itemIndices, ElementsAre(-1, -1, -1, 0));
    }
}

TEST_F(UserDataTest, TextThatIsNoObjectReadsAsNone) {
    // Covers broken JSON as well as valid JSON of another kind, such as a list, a number or null.
    // An empty object, by contrast, is accepted and gives the defaults.
    for (const char* text : {"", "{\"money\": ", "[1, 2]", "42", "null", "UserData"}) {
        EXPECT_FALSE(UserData::FromJSonString(text).has_value()) << text;
    }
}

TEST_F(UserDataTest, LoadingAMissingKeyGivesNoneAndLogsNothing) {
    LogCapture log;
    EXPECT_FALSE(UserData::LoadData("UserData").has_value());
    EXPECT_TRUE(log.Lines().empty());
    // A missing key is an ordinary first run, so nothing may be set aside under an unreadable key
    // either.
    EXPECT_TRUE(Prefs::KeysStartingWith("UserData.unreadable").empty());
}

// The framework's generic base for any other saved record.
struct Settings : StorageDataBase<Settings> {
    int volume = 7;
    std::string language = "en";
    // Lists the members that are saved and loaded.
    HB_RECORD_FIELDS(volume, language)
};

TEST_F(UserDataTest, StorageRecordsUseTheirDefaultKey) {
    EXPECT_FALSE(Settings::LoadData().has_value());
    Settings settings;
    settings.volume = 3;
    settings.SaveData();
    EXPECT_TRUE(Prefs::HasKey("StorageData"));
    std::optional<Settings> loaded = Settings::LoadData();
    ASSERT_TRUE(loaded.has_value());
    // The stored 3 differs from the default of 7, so this value can only have come from the store.
    EXPECT_EQ(loaded->volume, 3);
    EXPECT_EQ(loaded->language, "en");
    // UserData has the same default name, so a record of each type saved under it would share one
    // entry. The tests above pass the key UserData explicitly.
    EXPECT_EQ(UserData::saveName, "StorageData");
}

}  // namespace
}  // namespace hb
