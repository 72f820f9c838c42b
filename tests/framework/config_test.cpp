/*
 * Checks how JSON text becomes typed config tables and how a manager hands those tables out. A
 * table parses an array into rows and records its outcome in cofStatus, and damage costs a field,
 * a row or the whole table depending on its kind. The manager owns its tables in a list and finds
 * them by type, by position or by both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "framework/config/config_manager_base.h"
#include "framework/config/json_config.h"

namespace hb {
namespace {

struct Reward {
    std::string name;
    int amount = 0;
};
HB_RECORD(Reward, name, amount)

class RewardTable : public JsonConfig<Reward> {};
// Has the same row type as RewardTable but is a distinct class, so a lookup that compared row
// types would confuse the two.
class OtherTable : public JsonConfig<Reward> {};

TEST(ConfigTable, ReadsRowsAndRefusesPositionsOutsideIt) {
    RewardTable table;
    LogCapture log;
    table.SetDataFromText(R"([{"name":"coin","amount":5}, 7, {"name":"gem","amount":1}])");
    EXPECT_EQ(table.cofStatus.status, Status::Loaded);
    ASSERT_EQ(table.Count(), 2);  // the bad row is skipped, not the table
    EXPECT_TRUE(log.Contains("row 1"));
    // Positions count the rows kept, while the log counts rows in the text: "gem" is row 2 there
    // but sits at position 1 once row 1 is skipped.
    EXPECT_EQ(table[1]->name, "gem");
    EXPECT_EQ(table[2], nullptr);
    EXPECT_EQ(table[-1], nullptr);
    // Set replaces an existing row and does not append, so position 2 in a table of two is
    // refused.
    EXPECT_FALSE(table.Set(2, Reward{"x", 1}));
    EXPECT_EQ(table.Count(), 2);
    EXPECT_TRUE(table.Set(0, Reward{"key", 3}));
    EXPECT_EQ(table[0]->amount, 3);

    RewardTable broken;
    broken.SetDataFromText("{not json");
    EXPECT_EQ(broken.cofStatus.status, Status::Initial);
    EXPECT_EQ(broken.Count(), 0);
}

// A number no type can hold and a field of the wrong type: the first loses the table, which
// stays Initial, the second only that field; each warning names where.
TEST(ConfigTable, AnOverflowingNumberOrAWrongTypeIsReportedWithItsField) {
    LogCapture log;
    RewardTable overflow;
    // 1e999 is beyond the range of a double, which ends near 1.8e308. The text then fails to
    // parse, so the good "coin" row is lost too.
    overflow.SetDataFromText(R"([{"name":"coin","amount":5}, {"name":"gem","amount":1e999}])");
    EXPECT_EQ(overflow.cofStatus.status, Status::Initial);
    EXPECT_EQ(overflow.Count(), 0);
    EXPECT_TRUE(log.Contains("config table: [1].amount: not valid JSON")) << log.Lines().back();

    RewardTable mistyped;
    mistyped.SetDataFromText(R"([{"name":"coin","amount":"five"}])");
    EXPECT_EQ(mistyped.cofStatus.status, Status::Loaded);
    ASSERT_EQ(mistyped.Count(), 1);
    // The field keeps its default of 0 and the row stays in the table.
    EXPECT_EQ(mistyped[0]->amount, 0);
    EXPECT_TRUE(log.Contains("\"amount\" has the wrong type")) << log.Lines().back();
}

class ConfigManagerTest : public test::EngineTest {
protected:
    ConfigManagerTest() : manager(Make("configs").AddComponent<ConfigManager>()) {}
    // Moves the table into the entry, which owns it from then on. Tests that compare addresses
    // take the raw pointer before the move.
    ConfigData Entry(std::unique_ptr<ConfigAsset> table) {
        ConfigData d;
        d.config = std::move(table);
        return d;
    }
    ConfigManager& manager;
};

TEST_F(ConfigManagerTest, HandsOutTablesByTypeAndPosition) {
    auto first = std::make_unique<RewardTable>();
    RewardTable* firstPtr = first.get();
    manager.listCofData.push_back(Entry(std::make_unique<OtherTable>()));
    manager.listCofData.push_back(Entry(std::move(first)));
    manager.listCofData.push_back(Entry(std::make_unique<RewardTable>()));

    // Slot 0 is an OtherTable and slots 1 and 2 are RewardTables, so a search by type alone stops
    // at slot 1.
    EXPECT_EQ(manager.GetConfig<RewardTable>(), firstPtr);
    EXPECT_EQ(manager.GetConfig<RewardTable>(1), firstPtr);
    EXPECT_EQ(manager.GetConfig<RewardTable>(0), nullptr);  // an OtherTable
    EXPECT_EQ(manager.GetConfig<RewardTable>(3), nullptr);

    auto replacement = std::make_unique<RewardTable>();
    RewardTable* replacementPtr = replacement.get();
    // Without a position the new table replaces the first of its type, in slot 1, so the old
    // pointer is not used below.
    EXPECT_TRUE(manager.SetConfig(std::move(replacement)));
    EXPECT_EQ(manager.GetConfig<RewardTable>(1), replacementPtr);
    EXPECT_FALSE(
        manager.SetConfig(0, std::make_unique<RewardTable>()));  // slot 0 is no RewardTable
}

TEST_F(ConfigManagerTest, InitialisedOnlyAfterTheFrameEnds) {
    // Starting the routine is not enough to set the flag; a frame has to pass first.
    manager.StartRoutine(manager.InitConfig());
    EXPECT_FALSE(manager.isInitial);
    Frames(1);
    EXPECT_TRUE(manager.isInitial);
}

TEST(ConfigManagerLoad, RefusesPathsThatLeaveTheAssets) {
    LogCapture log;
    EXPECT_EQ(ConfigManagerBase::LoadDataFromAssetPath<RewardTable>("../secrets.json"), nullptr);
}

}  // namespace
}  // namespace hb
