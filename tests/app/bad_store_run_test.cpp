#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/store_damage.h"
#include "saved_record.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

// The preference store as players' disks leave it: each case saves the marked record the way
// the game does, damages the file or the record, and runs the real game on it. The game must
// not crash, must name what it found wrong, and must still play the record or keep it where
// its log says.
struct BadStore {
    const char* name;
    // Damages the store in the data directory, which holds the marked record.
    std::function<void(const std::filesystem::path& data)> damage;
    // What the log must name: the file, the record's key or field; null when nothing is wrong.
    const char* named;
};

std::filesystem::path StoreFile(const std::filesystem::path& data) {
    return data / kPreferenceFileName;
}

void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t n) {
    std::mt19937 random(11);
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// A database made by hand in place of the store, holding the record in a shape of its own.
void Rebuild(const std::filesystem::path& data, const std::vector<std::string>& sql) {
    std::filesystem::remove(StoreFile(data));
    RawDatabase db(StoreFile(data));
    for (const std::string& statement : sql) db.Exec(statement);
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

void SetRecord(const std::filesystem::path& data, const std::string& text) {
    auto store = SqlitePreferenceStore::Open(StoreFile(data));
    ASSERT_TRUE(store.store) << store.reason;
    store.store->SetString(GSystem::kUserDataKey, text);
}

std::string MarkedRecordWith(const std::function<void(nlohmann::ordered_json&)>& change) {
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(MarkedRecordText());
    change(record);
    return record.dump();
}

// The key index can be damaged only for a row that is not the table's first.
void SaveAfterAnotherKey(const std::filesystem::path& data) {
    auto store = SqlitePreferenceStore::Open(StoreFile(data));
    ASSERT_TRUE(store.store) << store.reason;
    store.store->DeleteAll();
    store.store->SetInt("music", 1);
    store.store->SetString(GSystem::kUserDataKey, MarkedRecordText());
}

void PrintTo(const BadStore& c, std::ostream* os) {
    *os << c.name;
}

class BadStoreRun : public ScriptedRunTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(BadStoreRun, NeitherCrashesNorLosesTheSavedRecord) {
    const BadStore& c = GetParam();
    const std::filesystem::path data = dir.path() / "data";
    SaveMarkedRecord(data);
    c.damage(data);
    const std::string before = FileBytes(StoreFile(data));
    std::string value;
    if (auto store =
            SqlitePreferenceStore::Open(StoreFile(data), SqlitePreferenceStore::Access::ReadOnly);
        store.store) {
        value = store.store->GetString(GSystem::kUserDataKey);
    }
    const GameRun run = RunGame(Args("bot on\nwait 2\ndump\n"));
    ASSERT_TRUE(EndedWithoutCrash(run));
    ASSERT_EQ(run.status, 0) << run.err;  // a store fault never stops the game
    if (c.named) {
        EXPECT_THAT(run.err, HasSubstr(c.named));
    } else {
        EXPECT_EQ(run.err, "");
    }
    EXPECT_TRUE(RecordKept(data, run.err, before, value));
}

INSTANTIATE_TEST_SUITE_P(
    EveryDamage, BadStoreRun,
    ::testing::Values(
        BadStore{"truncated",
                 [](const std::filesystem::path& data) {
                     std::string bytes = FileBytes(StoreFile(data));
                     Overwrite(StoreFile(data), bytes.substr(0, bytes.size() / 2));
                 },
                 "prefs.sqlite"},
        BadStore{"random_bytes_after_the_header",
                 [](const std::filesystem::path& data) {
                     std::string bytes = FileBytes(StoreFile(data));
                     Overwrite(StoreFile(data),
                               bytes.substr(0, 100) + RandomBytes(bytes.size() - 100));
                 },
                 "prefs.sqlite"},
        BadStore{"random_bytes_only",
                 [](const std::filesystem::path& data) {
                     Overwrite(StoreFile(data), RandomBytes(8192));
                 },
                 "prefs.sqlite"},
        BadStore{"wrong_schema",
                 [](const std::filesystem::path& data) {
                     Rebuild(data, {"CREATE TABLE prefs (name TEXT, data TEXT)",
                                    "INSERT INTO prefs VALUES ('UserData', " +
                                        Quoted(MarkedRecordText()) + ")"});
                 },
                 "prefs.sqlite"},
        BadStore{"foreign_table",
                 [](const std::filesystem::path& data) {
                     RawDatabase(StoreFile(data))
                         .Exec("CREATE TABLE scores (player TEXT, points INTEGER)");
                 },
                 "prefs.sqlite"},
        BadStore{"index_names_another_key",
                 [](const std::filesystem::path& data) {
                     SaveAfterAnotherKey(data);
                     DamageKeyIndex(StoreFile(data), "UserData", IndexDamage::RenamedKey);
                 },
                 "prefs.sqlite"},
        BadStore{"index_points_at_no_row",
                 [](const std::filesystem::path& data) {
                     SaveAfterAnotherKey(data);
                     DamageKeyIndex(StoreFile(data), "UserData", IndexDamage::MissingRow);
                 },
                 "prefs.sqlite"},
        BadStore{"utf16_database",
                 [](const std::filesystem::path& data) {
                     Rebuild(data, {"PRAGMA encoding = 'UTF-16le'",
                                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                    "type INTEGER NOT NULL, value NOT NULL)",
                                    "INSERT INTO prefs VALUES ('UserData', 2, " +
                                        Quoted(MarkedRecordText()) + ")"});
                 },
                 // Another encoding is no damage: the record plays and nothing is said.
                 nullptr},
        BadStore{"utf16_record",
                 [](const std::filesystem::path& data) {
                     std::string text = MarkedRecordText(), wide = "\xFF\xFE";
                     for (char ch : text) wide += std::string{ch, '\0'};
                     SetRecord(data, wide);
                 },
                 "UserData"},
        BadStore{"huge_numbers_in_the_record",
                 [](const std::filesystem::path& data) {
                     SetRecord(data, MarkedRecordWith([](nlohmann::ordered_json& r) {
                                   r["money"] = 1e308;
                                   r["level"] = 18446744073709551615ull;
                                   r["stage"] = -9223372036854775807ll - 1;
                                   r["elo"] = -1e308;
                               }));
                 },
                 "the field \"money\""},
        BadStore{"huge_string_in_the_record",
                 [](const std::filesystem::path& data) {
                     SetRecord(data, MarkedRecordWith([](nlohmann::ordered_json& r) {
                                   r["countryCode"] = std::string(900000, 'W');
                               }));
                 },
                 "UserData"}),
    [](const ::testing::TestParamInfo<BadStore>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hb::test
