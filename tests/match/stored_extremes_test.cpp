// Rules that do arithmetic on stored numbers, fed the extremes an int can hold. A record held in
// memory is not repaired, so money, levels, stages and counts may be anything; the sanitizer
// build stops at a signed overflow, and the values checked are the documented caps.
#include <gtest/gtest.h>

#include <climits>

#include "progression/identity.h"
#include "progression/result_fixture.h"
#include "progression/shop_manager.h"

namespace hb::test {
namespace {

constexpr int kMaxMoney = UserData::maxMoney;
constexpr int kMaxLevel = UserData::maxLevel;

// Each row writes its numbers into the live record, takes one step and compares what was stored.
// INT_MAX is 4 * 536870911 + 3, so a stage of INT_MAX counts as stage 3: a win moves on to stage 4
// and a step back leads to stage 2.
TEST_F(ResultTest, WinsAndStepsSaturateMoneyAndLevel) {
    struct Case {
        const char* name;
        int level, stage, money;
        bool lostBefore, keepRareTarget;
        // The enum has no name, so its values are reached through Case. Case::kWin only selects
        // the step; the outcome passed to End is GameManager::kWin.
        enum { kWin, kNext, kPrev } step;
        int wantLevel, wantStage, wantMoney;
    };
    // A win pays 100, as the rows that start with no money show. INT_MIN + 100 is still negative
    // and is raised to 0, while kMaxMoney - 50 has room for only 50 more and stops at the cap.
    const Case cases[] = {
        {"win at the largest int of money", 2, 1, INT_MAX, false, false, Case::kWin, 2, 2,
         kMaxMoney},
        {"win at the money cap", 2, 1, kMaxMoney, false, false, Case::kWin, 2, 2, kMaxMoney},
        {"win of a lost stage near the cap", 2, 1, kMaxMoney - 50, true, false, Case::kWin, 2, 2,
         kMaxMoney},
        {"win at the smallest int of money", 2, 1, INT_MIN, false, false, Case::kWin, 2, 2, 0},
        {"boss win at the largest int of level", INT_MAX, 4, 0, false, false, Case::kWin, kMaxLevel,
         1, 100},
        {"boss win at the level cap", kMaxLevel, 4, 0, false, false, Case::kWin, kMaxLevel, 1, 100},
        {"boss win at the largest level with a rare target", INT_MAX, 4, 0, false, true, Case::kWin,
         kMaxLevel, 1, 100},
        {"win at the largest stage", 2, INT_MAX, 0, false, true, Case::kWin, 2, 4, 100},
        {"step on from the largest level's boss", INT_MAX, 4, 0, false, false, Case::kNext,
         kMaxLevel, 1, 0},
        {"step back from the smallest level", INT_MIN, 1, 0, false, false, Case::kPrev, 1, 4, 0},
        {"step back from the largest stage", 3, INT_MAX, 0, false, false, Case::kPrev, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(2, 1);
        if (!c.keepRareTarget) NoRareTarget();
        // The row's numbers go in after Fresh, so the scene itself is set up at level 2, stage 1
        // for every row.
        UserData& r = Record();
        r.level = c.level;
        r.stage = c.stage;
        r.money = c.money;
        // A stage counts as lost before when the failed level and stage both equal the current
        // ones.
        if (c.lostBefore) {
            r.failedLevel = c.level;
            r.failedStage = c.stage;
        }
        switch (c.step) {
            case Case::kWin:
                End(GameManager::kWin);
                break;
            case Case::kNext:
                gm->NextLevel();
                break;
            case Case::kPrev:
                gm->PrevLevel();
                break;
        }
        const UserData stored = Stored();
        EXPECT_EQ(stored.level, c.wantLevel);
        EXPECT_EQ(stored.stage, c.wantStage);
        EXPECT_EQ(stored.money, c.wantMoney);
    }
}

// A position counts when it is at or past the mark, and the mark then moves to the stage after it.
// Beyond stage 4 the level rises by one and the stage drops by 4: after (2, INT_MAX) comes (3,
// INT_MAX + 1 - 4), which is (3, INT_MAX - 3). Where the level itself could not rise, from
// INT_MAX, the mark's level becomes kMaxLevel + 1.
TEST(StoredExtremes, RareProgressComparesAndMovesItsMarkWithoutOverflow) {
    struct Case {
        int markLevel, markStage, level, stage;
        bool counted;
        int wantMarkLevel, wantMarkStage;
    };
    for (const Case& c :
         {Case{INT_MAX, 4, INT_MAX, 4, true, kMaxLevel + 1, 1},
          Case{1, 1, INT_MAX, 3, true, INT_MAX, 4}, Case{1, 1, INT_MIN, 1, false, 1, 1},
          Case{INT_MIN, INT_MIN, 2, INT_MAX, true, 3, INT_MAX - 3},
          Case{INT_MAX, INT_MAX, INT_MAX, 2, false, INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.stage));
        UserData record;
        // A new record draws its rare target at random; a fixed one keeps the rows independent of
        // the generator.
        record.rareItem = {3, 5};
        record.rareItemLevel = c.markLevel;
        record.rareItemStage = c.markStage;
        record.UpdateRareProgress(c.level, c.stage);
        EXPECT_EQ(record.rareItemProgress, c.counted ? 1 : 0);
        EXPECT_EQ(record.rareItemLevel, c.wantMarkLevel);
        EXPECT_EQ(record.rareItemStage, c.wantMarkStage);
    }
}

TEST(StoredExtremes, AddedMoneyStaysBetweenZeroAndTheCap) {
    struct Case {
        int money, amount, want;
    };
    // INT_MIN + 9999 and 100 - 300 are both below zero and end at 0. 500 - 300 lies inside the
    // range, so 200 must come out exactly.
    for (const Case& c :
         {Case{INT_MAX, 150, kMaxMoney}, Case{kMaxMoney, INT_MAX, kMaxMoney},
          Case{INT_MIN, 9999, 0}, Case{100, -300, 0}, Case{0, INT_MIN, 0}, Case{500, -300, 200}}) {
        UserData record;
        record.money = c.money;
        record.AddMoney(c.amount);
        EXPECT_EQ(record.Money(), c.want) << c.money << " + " << c.amount;
    }
}

// The running stage chooses the theme, the map, the opponent's name and items; at any stored
// position each index is the exact remainder, inside its table.
TEST_F(ResultTest, IndicesFromAnyPositionStayInTheirTables) {
    Build(2, 1, 29);
    struct Case {
        // map -1 is the boss map; weapon -1 means the opponent wears nothing (level 1 or
        // below, outside the boss stage).
        int level, stage, theme, name, map, weapon, shield;
    };
    // For (INT_MAX, 1) the wanted theme is 4 * (INT_MAX - 1) = 8589934584 modulo 5, which is 4.
    // That product does not fit an int, so a wrapped calculation could land on another theme.
    for (const Case& c :
         {Case{INT_MAX, 1, 4, 84, 17, 12, 4}, Case{INT_MIN, 1, 4, 54, 1, -1, -1},
          Case{kMaxLevel, 4, 4, 99, -1, 0, 4}, Case{INT_MAX, INT_MAX, 0, 30, 23, 12, 10},
          Case{INT_MIN, INT_MIN, 0, 105, 21, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.stage));
        EXPECT_EQ(ThemeManager::ThemeIndex(c.level, c.stage), c.theme);
        EXPECT_EQ(IdentityUI::OpponentNameIndex(c.level, c.stage), c.name);
        const Template* map = builder->ChooseMapTemplate(c.level, c.stage);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->name, c.map < 0 ? "boss" : "normal" + std::to_string(c.map));
        gm->StartLevel(c.level, c.stage);
        // An opponent without items is an empty optional; value_or turns it into the -1, -1 of the
        // table, so one comparison covers both cases.
        EXPECT_EQ(gm->opponentItemIndices.value_or(std::array<int, 2>{-1, -1}),
                  (std::array<int, 2>{c.weapon, c.shield}));
    }
}

TEST_F(ResultTest, PricesStopAtTheMoneyCap) {
    Build(2, 1);
    struct Case {
        int bought, weaponPrice, hatPrice;
    };
    // Two bought items give ordinary prices, 500 for slot 0 and 3000 for slot 2. The largest count
    // stops both at the money cap, and a count below zero prices both at 0.
    for (const Case& c :
         {Case{INT_MAX, kMaxMoney, kMaxMoney}, Case{INT_MIN, 0, 0}, Case{2, 500, 3000}}) {
        // Price takes only a slot, so the count has to be set in the live record. All four slots
        // get the same count, which lets one row check both price scales.
        Record().boughtItemCounts = {c.bought, c.bought, c.bought, c.bought};
        EXPECT_EQ(ShopManager::Price(0), c.weaponPrice) << c.bought;
        EXPECT_EQ(ShopManager::Price(2), c.hatPrice) << c.bought;
    }
}

}  // namespace
}  // namespace hb::test
