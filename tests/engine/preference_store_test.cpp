/*
 * Checks preference stores in three layers: a contract suite run against both the memory and the
 * SQLite implementation, fault tests on the SQLite file, and small tests of the static facade and
 * of the data directory choice. A typical fault test builds a file, closes it, breaks it through
 * the file system or a raw connection, then opens it through OpenPreferenceStore and looks at
 * three things: the values read back, the files left in the directory and the log lines captured.
 * The order matters throughout, because a store must be closed before its file is damaged or
 * counted, and a LogCapture must exist before the call whose messages it judges. Each fixture owns
 * a temporary directory that it deletes afterwards.
 */
#include "engine/preference_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "engine/store_damage.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// The random suffix keeps tests and test processes running side by side out of each other's files.
// The caller owns the directory and has to delete it.
fs::path MakeTempDir(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() /
                   ("hb_prefs_" + tag + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file, so a caller that cares about the difference must check
// for existence separately.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are visible to the next line. It does not create missing parent
// directories.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The files in dir whose names start with prefix.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test: "prefs.sqlite" itself does not match "prefs.sqlite.broken-". Directory
        // order is unspecified, so callers must not rely on the order of the result.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Behaviour every store shares, run against both implementations.

using StoreFactory = std::function<std::unique_ptr<PreferenceStore>(const fs::path&)>;

// One implementation under test. The name ends up in both the temporary directory and the
// generated test name, so it has to stay within letters, digits and underscores.
struct StoreKind {
    const char* name;
    StoreFactory make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class PreferenceStoreContract : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        dir_ = MakeTempDir(GetParam().name);
        store_ = GetParam().make(dir_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference store_ without checking it.
        ASSERT_TRUE(store_);
    }
    void TearDown() override {
        // The store goes first, so that the database is closed before its files are deleted.
        store_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreContract, KeysHoldOneTypedValue) {
    PreferenceStore& s = *store_;
    EXPECT_EQ(s.GetInt("missing"), 0);
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(s.HasKey("missing"));

    s.SetInt("music", 1);
    s.SetFloat("volume", 0.1f);
    s.SetString("UserData", R"({"money":100})");
    EXPECT_EQ(s.GetInt("music"), 1);
    // Exact equality is intended: 0.1 has no exact binary form, but a float widened to double and
    // narrowed again comes back bit for bit, so storage has no excuse for a difference.
    EXPECT_EQ(s.GetFloat("volume"), 0.1f);
    EXPECT_EQ(s.GetString("UserData"), R"({"money":100})");

    // Reading as another type gives the default, whatever the value would convert to.
    EXPECT_EQ(s.GetFloat("music", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("music", "d"), "d");
    EXPECT_EQ(s.GetInt("volume", -1), -1);
    EXPECT_EQ(s.GetInt("UserData", -1), -1);

    // Writing another type replaces the value and its type.
    s.SetString("music", "on");
    EXPECT_EQ(s.GetInt("music", -1), -1);
    EXPECT_EQ(s.GetString("music"), "on");
    s.SetInt("music", 0);
    EXPECT_EQ(s.GetInt("music", -1), 0);
}

TEST_P(PreferenceStoreContract, ExtremeValuesSurvive) {
    PreferenceStore& s = *store_;
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would not be an int expression.
    s.SetInt("min", -2147483647 - 1);
    s.SetInt("max", 2147483647);
    // Below the smallest normal float, about 1.18e-38, so this is a subnormal that a flush to zero
    // would lose.
    s.SetFloat("tiny", 1.0e-38f);
    s.SetFloat("negzero", -0.0f);
    std::string big(100000, 'x');
    // A store that treated the value as a C string would cut it to 500 characters here instead of
    // keeping 100000.
    big[500] = '\0';
    s.SetString("big", big);
    s.SetString("empty", "");
    EXPECT_EQ(s.GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(s.GetInt("max"), 2147483647);
    EXPECT_EQ(s.GetFloat("tiny"), 1.0e-38f);
    // Comparing with == would pass for plain zero too, since -0.0f equals 0.0f. The default of
    // 1.0f has a clear sign bit, so a missing key fails here as well.
    EXPECT_TRUE(std::signbit(s.GetFloat("negzero", 1.0f)));
    EXPECT_EQ(s.GetString("big"), big);
    EXPECT_TRUE(s.HasKey("empty"));
    // The non-empty default tells a stored empty string from a missing key.
    EXPECT_EQ(s.GetString("empty", "default"), "");
}

TEST_P(PreferenceStoreContract, DeleteRemovesOneKeyOrAll) {
    PreferenceStore& s = *store_;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetString("c", "3");
    s.DeleteKey("a");
    // Deleting a key that does not exist has to be harmless and leave the others alone.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", -1), -1);
    EXPECT_TRUE(s.HasKey("b"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    s.SetInt("a", 5);
    EXPECT_EQ(s.GetInt("a"), 5);
}

// Keys and values are data, never SQL: quotes and statements in them are stored as written.
TEST_P(PreferenceStoreContract, KeysAndValuesWithQuotesAndSqlAreStoredAsWritten) {
    PreferenceStore& s = *store_;
    // The last entry needs its explicit length of 10 (three letters, the zero byte, six letters),
    // because building it from the literal alone would stop at the zero and give "nul".
    const std::string hostile[] = {
        "it's", "\"double\"", "x'); DROP TABLE prefs; --",    "' OR '1'='1",
        "%_*?", "ключ ☃",     std::string("nul\0inside", 10),
    };
    for (const std::string& key : hostile) s.SetString(key, key + " value");
    s.SetInt("other", 1);
    for (const std::string& key : hostile) {
        EXPECT_EQ(s.GetString(key), key + " value") << key;
    }
    // These two are the prefixes left if a key were cut at its quote or at its zero byte.
    EXPECT_FALSE(s.HasKey("it"));
    EXPECT_FALSE(s.HasKey("nul"));
    // Spliced into a DELETE statement as text, this key would make the condition true for every
    // row. The checks after it show that other keys survive.
    s.DeleteKey("' OR '1'='1");
    EXPECT_FALSE(s.HasKey("' OR '1'='1"));
    EXPECT_EQ(s.GetInt("other"), 1);
    EXPECT_TRUE(s.HasKey("it's"));
}

// Opens the SQLite store directly rather than through OpenPreferenceStore, so a failure shows up
// as a null store with its reason and cannot be hidden by the fallback to memory. The std::move is
// needed because a member of a local is not moved implicitly on return.
std::unique_ptr<PreferenceStore> MakeSqlite(const fs::path& dir) {
    auto result = SqlitePreferenceStore::Open(dir / kPreferenceFileName);
    EXPECT_TRUE(result.store) << result.reason;
    return std::move(result.store);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    testing::Values(StoreKind{"memory",
                              [](const fs::path&) -> std::unique_ptr<PreferenceStore> {
                                  return std::make_unique<MemoryPreferenceStore>();
                              }},
                    StoreKind{"sqlite", MakeSqlite}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file store and its faults

class SqlitePreferenceStoreTest : public testing::Test {
public:
    void SetUp() override { dir_ = MakeTempDir("file"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / kPreferenceFileName; }

    // A real store file holding enough rows to span many pages, then closed.
    void WriteRealStore(int rows) {
        // The store closes when this function returns, so callers can damage the file right after.
        // At 1000 bytes a row, 300 rows take at least 300,000 bytes, more than 73 pages of 4096,
        // which leaves room for the offsets used by the damage functions.
        auto store = OpenPreferenceStore(dir_);
        ASSERT_TRUE(store->IsPersistent());
        for (int i = 0; i < rows; ++i) {
            store->SetString("key" + std::to_string(i),
                             std::string(1000, static_cast<char>('a' + i % 26)));
        }
    }

    // Public, like the helpers above, because the functions that break the file are free functions
    // that receive the fixture and build paths from it.
    fs::path dir_;
};

TEST_F(SqlitePreferenceStoreTest, ValuesPersistAcrossReopen) {
    {
        LogCapture log;
        auto store = OpenPreferenceStore(dir_);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("music", 1);
        store->SetFloat("elo", 1.25f);
        store->SetString("UserData", R"({"level":3})");
        // Written and then deleted, so that the reopen also proves deletions are persisted.
        store->SetInt("gone", 4);
        store->DeleteKey("gone");
        store->Save();
        // Stricter than counting errors: a healthy open, write and close must log nothing
        // whatsoever.
        EXPECT_EQ(log.Lines().size(), 0u);
    }
    EXPECT_TRUE(fs::is_regular_file(File()));
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("music"), 1);
    EXPECT_EQ(store->GetFloat("elo"), 1.25f);
    EXPECT_EQ(store->GetString("UserData"), R"({"level":3})");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A second store on the same file sees each write as soon as it returns: nothing waits for
// Save or for the writer to close.
TEST_F(SqlitePreferenceStoreTest, EachWriteIsCommittedAtOnce) {
    auto writer = OpenPreferenceStore(dir_);
    // Opened before the first write, so it cannot have picked the value up while opening. The
    // second round with "v2" shows that it does not keep serving the value it read first.
    auto reader = OpenPreferenceStore(dir_);
    writer->SetString("UserData", "v1");
    EXPECT_EQ(reader->GetString("UserData"), "v1");
    writer->SetString("UserData", "v2");
    EXPECT_EQ(reader->GetString("UserData"), "v2");
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsAFreshStore) {
    // SQLite treats a zero-length file as a new database, so this must not count as damage.
    WriteFile(File(), "");
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("music", 1);
    EXPECT_EQ(store->GetInt("music"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.broken-").empty());
}

// Each way of breaking the file: the store moves it aside intact, starts fresh, keeps
// working across a reopen, and says once where the old file went.
struct BrokenFileCase {
    const char* name;
    std::function<void(SqlitePreferenceStoreTest&)> breakIt;
};

void PrintTo(const BrokenFileCase& c, std::ostream* out) {
    *out << c.name;
}

// The base already derives from testing::Test, and TestWithParam would bring in a second copy of
// it, so the parameter comes through WithParamInterface.
class BrokenPreferenceFile : public SqlitePreferenceStoreTest,
                             public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenPreferenceFile, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().breakIt(*this);
    // The state is recorded before the open, since opening is what moves the file away. A
    // directory has no bytes to compare, so only its kind is checked later.
    bool wasDirectory = fs::is_directory(File());
    std::string before = wasDirectory ? "" : ReadFile(File());
    bool hadWal = fs::exists(dir_ / "prefs.sqlite-wal");

    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    ASSERT_TRUE(store->IsPersistent());
    store->SetString("UserData", "fresh");

    auto moved = FilesStartingWith(dir_, "prefs.sqlite.broken-");
    // Companions carry the same prefix, so they are filtered out to leave the one main file. A
    // case with a -wal and a -shm yields three entries in moved but still one in mains.
    std::vector<fs::path> mains;
    for (const auto& p : moved) {
        std::string name = p.filename().string();
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) mains.push_back(p);
    }
    ASSERT_EQ(mains.size(), 1u);
    const fs::path& aside = mains[0];
    // The name carries the moment: broken-YYYYMMDD-HHMMSS.
    std::string stamp =
        aside.filename().string().substr(std::string("prefs.sqlite.broken-").size());
    // Eight date digits, a dash and six time digits make 15 characters, with the dash at index 8,
    // as in "20300102-030405".
    ASSERT_EQ(stamp.size(), 15u) << stamp;
    EXPECT_EQ(stamp[8], '-');
    if (wasDirectory) {
        EXPECT_TRUE(fs::is_directory(aside));
    } else {
        EXPECT_EQ(ReadFile(aside), before) << "the broken file must be kept as it was";
    }
    // The lengths and letters are those written by WriteGarbageWithCompanions. SQLite finds
    // companions by appending the suffix to the database name, so the suffix must follow the stamp
    // for the moved set to stay together.
    if (hadWal) {
        EXPECT_EQ(ReadFile(aside.string() + "-wal"), std::string(100, 'w'));
        EXPECT_EQ(ReadFile(aside.string() + "-shm"), std::string(100, 's'));
    }

    // One error for the whole event, naming both the original path and the place the file went.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(File().string()));
    EXPECT_TRUE(log.Contains(aside.string()));

    // The first store must be closed so that the second open meets the replacement file on its
    // own. An empty log then shows that the replacement is healthy and is not moved aside again.
    store.reset();
    LogCapture reopenLog;
    auto reopened = OpenPreferenceStore(dir_);
    EXPECT_EQ(reopened->GetString("UserData"), "fresh");
    EXPECT_EQ(reopenLog.Lines().size(), 0u);
}

void WriteGarbage(SqlitePreferenceStoreTest& t) {
    std::string noise(5000, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be reproduced.
    std::mt19937 rng(5);
    for (char& c : noise) c = static_cast<char>(rng());
    WriteFile(t.File(), noise);
}

void WriteText(SqlitePreferenceStoreTest& t) {
    WriteFile(t.File(), R"({"UserData":"this is not a database"})");
}

void WriteHeaderOnly(SqlitePreferenceStoreTest& t) {
    // The magic text is 15 characters plus a zero byte, and the explicit length of 16 keeps that
    // zero. A full SQLite header is 100 bytes, so the file ends inside its own header.
    WriteFile(t.File(), std::string("SQLite format 3\0", 16));
}

void TruncateToHalf(SqlitePreferenceStoreTest& t) {
    t.WriteRealStore(300);
    // The cut keeps the start of the file, so the header still looks right while the pages it
    // counts on are gone.
    fs::resize_file(t.File(), fs::file_size(t.File()) / 2);
}

void TruncateToAFewPages(SqlitePreferenceStoreTest& t) {
    t.WriteRealStore(300);
    // Leaves 12,288 bytes, a whole number of 4096-byte pages, so the length alone does not look
    // odd.
    fs::resize_file(t.File(), 3 * 4096);
}

// The size and the header stay right; only the integrity check can see the damage.
void ScribbleOverAPage(SqlitePreferenceStoreTest& t) {
    t.WriteRealStore(300);
    // Opening for both input and output keeps the existing contents; output alone would truncate
    // the file to nothing before the write.
    std::fstream file(t.File(), std::ios::in | std::ios::out | std::ios::binary);
    // Offset 40,960 starts the eleventh page, and the 4096 bytes written cover exactly that page.
    file.seekp(10 * 4096);
    file << std::string(4096, 'Z');
}

// One header byte: SQLite itself reports it only as an unsupported format, like a failure to
// open, when a statement first reads the schema.
void MarkAnUnknownSchemaFormat(SqlitePreferenceStoreTest& t) {
    t.WriteRealStore(10);
    std::fstream file(t.File(), std::ios::in | std::ios::out | std::ios::binary);
    // Bytes 44 to 47 of an SQLite header hold the schema format as a big-endian number, and the
    // known formats are 1 to 4, so 9 is unknown. The length of 4 is explicit because the string
    // begins with a zero byte.
    file.seekp(44);
    file << std::string("\x00\x00\x00\x09", 4);
}

void WriteGarbageWithCompanions(SqlitePreferenceStoreTest& t) {
    WriteFile(t.File(), std::string(8192, 'g'));
    // Different letters for the two companions let the test notice if they were swapped or
    // rewritten.
    WriteFile(t.dir_ / "prefs.sqlite-wal", std::string(100, 'w'));
    WriteFile(t.dir_ / "prefs.sqlite-shm", std::string(100, 's'));
}

void PutADirectoryInItsPlace(SqlitePreferenceStoreTest& t) {
    // The child makes the directory non-empty, so a plain remove could not clear the way for a
    // fresh file.
    fs::create_directories(t.File() / "inside");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPreferenceFile,
    testing::Values(BrokenFileCase{"Garbage", WriteGarbage}, BrokenFileCase{"TextFile", WriteText},
                    BrokenFileCase{"HeaderOnly", WriteHeaderOnly},
                    BrokenFileCase{"TruncatedToHalf", TruncateToHalf},
                    BrokenFileCase{"TruncatedToAFewPages", TruncateToAFewPages},
                    BrokenFileCase{"ScribbledPage", ScribbleOverAPage},
                    BrokenFileCase{"UnknownSchemaFormat", MarkAnUnknownSchemaFormat},
                    BrokenFileCase{"GarbageWithCompanions", WriteGarbageWithCompanions},
                    BrokenFileCase{"DirectoryInItsPlace", PutADirectoryInItsPlace}),
    [](const testing::TestParamInfo<BrokenFileCase>& info) {
        return std::string(info.param.name);
    });

// Names of moved files carry a stamp that counts whole seconds, and both breakages here can fall
// within the same second, so this covers two moves competing for one name.
TEST_F(SqlitePreferenceStoreTest, SecondBreakageDoesNotOverwriteTheFirst) {
    WriteFile(File(), std::string(4096, 'a'));
    OpenPreferenceStore(dir_).reset();
    // Overwrites the fresh store made by the open above, which has already been closed.
    WriteFile(File(), std::string(4096, 'b'));
    OpenPreferenceStore(dir_).reset();
    auto moved = FilesStartingWith(dir_, "prefs.sqlite.broken-");
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadFile(moved[0]), ReadFile(moved[1])};
    // Sorted because the directory listing may return the two files in either order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'a'), std::string(4096, 'b')}));
}

TEST_F(SqlitePreferenceStoreTest, UnwritableDataDirFallsBackToMemory) {
    // Even root cannot create a directory below a regular file.
    WriteFile(dir_ / "file", "x");
    const fs::path unwritable = dir_ / "file" / "sub";
    LogCapture log;
    auto store = OpenPreferenceStore(unwritable);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("music", 1);
    EXPECT_EQ(store->GetInt("music"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(unwritable.string()));
}

TEST_F(SqlitePreferenceStoreTest, DataDirThatIsAFileFallsBackToMemory) {
    WriteFile(dir_ / "data", "x");
    LogCapture log;
    auto store = OpenPreferenceStore(dir_ / "data");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The file in the way belongs to someone else as far as the store knows, so it must be neither
    // replaced nor changed.
    EXPECT_EQ(ReadFile(dir_ / "data"), "x");
}

TEST_F(SqlitePreferenceStoreTest, MissingDataDirIsCreated) {
    // Two levels are missing here, so creating only the last one would not be enough.
    auto store = OpenPreferenceStore(dir_ / "a" / "b");
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "b" / kPreferenceFileName));
}

// ---------------------------------------------------------------------------------------------
// Damage the quick look misses, and files that cannot be written

const std::string kSavedRecord = R"({"level":3,"stage":2,"money":1234})";

// A store as a player's earlier runs left it: a record and the two sound switches.
void WriteSavedProgress(const fs::path& dir) {
    auto store = OpenPreferenceStore(dir);
    // The recovery test expects the message "recovered 3 values", one for each key written here,
    // so adding or removing a key means changing that text too.
    store->SetInt("music", 1);
    store->SetString("UserData", kSavedRecord);
    store->SetInt("sound", 0);
}

// The moved-aside files themselves, without their -wal and -shm.
std::size_t MovedAside(const fs::path& dir) {
    std::size_t count = 0;
    for (const fs::path& p : FilesStartingWith(dir, "prefs.sqlite.broken-")) {
        std::string name = p.filename().string();
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) ++count;
    }
    return count;
}

int RowsFor(const fs::path& file, const std::string& key) {
    test::RawDatabase db(file);
    // NOT INDEXED forces a scan of the table. Looking the key up through the index would miss the
    // very rows that the index damage hides. The key is spliced into the statement as it is, so it
    // must not contain a quote.
    return std::stoi(db.Text("SELECT count(*) FROM prefs NOT INDEXED WHERE key = '" + key + "'"));
}

class DamagedKeyIndex : public SqlitePreferenceStoreTest,
                        public testing::WithParamInterface<test::IndexDamage> {};

// The record is found again (from the moved-aside file), one error says what happened, and the
// next save replaces it instead of adding a second row that hides it.
TEST_P(DamagedKeyIndex, IsMovedAsideAndItsValuesRecovered) {
    WriteSavedProgress(dir_);
    test::DamageKeyIndex(File(), "UserData", GetParam());
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    EXPECT_EQ(store->GetString("UserData"), kSavedRecord);
    EXPECT_EQ(store->GetInt("music"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("recovered 3 values"));
    EXPECT_EQ(MovedAside(dir_), 1u);
    store->SetString("UserData", R"({"level":3,"stage":3})");
    // Closed before counting, so the raw connection in RowsFor sees the finished file.
    store.reset();
    EXPECT_EQ(RowsFor(File(), "UserData"), 1);
    EXPECT_EQ(OpenPreferenceStore(dir_)->GetString("UserData"), R"({"level":3,"stage":3})");
}

// An earlier build missed the record behind such damage and saved a first-run one beside it:
// the saved progress gets its key back, and the later row is kept too.
TEST_F(SqlitePreferenceStoreTest, ARowDoubledBehindADamagedIndexGivesBackTheFirst) {
    WriteSavedProgress(dir_);
    test::DamageKeyIndex(File(), "UserData", test::IndexDamage::RenamedKey);
    // The key column is unique, but uniqueness is checked through the index, and the index no
    // longer leads to the first row, so this second one is accepted. Type 2 marks a string, as the
    // reads through GetString below confirm.
    test::RawDatabase(File()).Exec(R"(INSERT INTO prefs VALUES ('UserData', 2, '{"level":1}'))");
    // Checks the setup itself: with only one row, the rest of the test would prove nothing about
    // doubled rows.
    ASSERT_EQ(RowsFor(File(), "UserData"), 2);
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    EXPECT_EQ(store->GetString("UserData"), kSavedRecord);
    std::vector<std::string> doubles = store->KeysStartingWith("UserData.duplicate-");
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(store->GetString(doubles[0]), R"({"level":1})");
    EXPECT_TRUE(log.Contains("duplicate"));
    store.reset();
    EXPECT_EQ(RowsFor(File(), "UserData"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedKeyIndex,
                         testing::Values(test::IndexDamage::RenamedKey,
                                         test::IndexDamage::MissingRow),
                         [](const testing::TestParamInfo<test::IndexDamage>& info) {
                             return std::string(info.param == test::IndexDamage::RenamedKey
                                                    ? "RenamedKey"
                                                    : "MissingRow");
                         });

// Damage that appears while the game runs shows as "malformed" on a read: the store is mended
// then and there, once, and the read gets its value.
TEST_F(SqlitePreferenceStoreTest, DamageFoundWhilePlayingIsMendedOnce) {
    WriteSavedProgress(dir_);
    // Opened while the file is still sound, so the checks made on opening pass and the damage can
    // only be met later, by a read.
    auto store = OpenPreferenceStore(dir_);
    test::DamageKeyIndex(File(), "UserData", test::IndexDamage::MissingRow);
    // Another connection's commit makes the store read its pages afresh.
    test::RawDatabase(File()).Exec("INSERT INTO prefs VALUES ('zz', 0, 1)");
    LogCapture log;
    EXPECT_EQ(store->GetString("UserData"), kSavedRecord);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("malformed"));
    store->SetString("UserData", "after");
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    EXPECT_EQ(OpenPreferenceStore(dir_)->GetString("UserData"), "after");
    // Still one after the reopen above, so the mended file was accepted as it stood and the
    // mending happened a single time.
    EXPECT_EQ(MovedAside(dir_), 1u);
}

// A database in UTF-16 (made by another tool, or an old one) keeps its text as text.
TEST_F(SqlitePreferenceStoreTest, Utf16StoreReadsAndKeepsText) {
    const std::string name = "ключ ☃";
    {
        test::RawDatabase db(File());
        // SQLite honours this setting only before the database has content, so it has to come
        // before the table is created. The check at the end of the block confirms that it took
        // effect.
        db.Exec("PRAGMA encoding = 'UTF-16le'");
        db.Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
            "NULL)");
        db.Exec("INSERT INTO prefs VALUES ('UserData', 2, '" + kSavedRecord + "')");
        db.Exec("INSERT INTO prefs VALUES ('name', 2, '" + name + "')");
        ASSERT_EQ(db.Text("PRAGMA encoding"), "UTF-16le");
    }
    LogCapture log;
    {
        auto store = OpenPreferenceStore(dir_);
        EXPECT_EQ(store->GetString("UserData"), kSavedRecord);
        EXPECT_EQ(store->GetString("name"), name);
        // Text is tested along two routes: out through a read and back in through a write, and by
        // renaming the key with MoveKey.
        store->SetString("copy", store->GetString("name"));
        EXPECT_TRUE(store->MoveKey("name", "moved"));
    }
    auto store = OpenPreferenceStore(dir_);
    EXPECT_EQ(store->GetString("copy"), name);
    EXPECT_EQ(store->GetString("moved"), name);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// A row of a type a later build writes is there but unreadable, and moves as it is.
TEST_F(SqlitePreferenceStoreTest, ValueOfAnUnknownTypeIsPresentAndMovesUnchanged) {
    // Opening and closing a store first leaves a valid file with its table, into which the odd row
    // can then be inserted.
    OpenPreferenceStore(dir_).reset();
    test::RawDatabase(File()).Exec("INSERT INTO prefs VALUES ('UserData', 9, x'0102')");
    auto store = OpenPreferenceStore(dir_);
    EXPECT_TRUE(store->HasKey("UserData"));
    EXPECT_FALSE(store->Find("UserData").has_value());
    EXPECT_EQ(store->GetString("UserData", "d"), "d");
    EXPECT_TRUE(store->MoveKey("UserData", "UserData.kept"));
    // The key has already moved, so a second move finds nothing and reports false.
    EXPECT_FALSE(store->MoveKey("UserData", "elsewhere"));
    EXPECT_EQ(store->KeysStartingWith("UserData"), std::vector<std::string>{"UserData.kept"});
    store.reset();
    test::RawDatabase db(File());
    // Read raw, since the store itself cannot interpret the row. The type 9 and the two bytes 01
    // 02 must come back unchanged.
    EXPECT_EQ(db.Text("SELECT type || ' ' || hex(value) FROM prefs WHERE key = 'UserData.kept'"),
              "9 0102");
}

TEST_F(SqlitePreferenceStoreTest, StringsOverTheLimitAreNeitherWrittenNorRead) {
    // One byte past the limit, the smallest size that must be refused.
    const std::string huge(PreferenceStore::kMaxStringBytes + 1, 'n');
    auto store = OpenPreferenceStore(dir_);
    store->SetString("UserData", "small");
    {
        LogCapture log;
        store->SetString("UserData", huge);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
    EXPECT_EQ(store->GetString("UserData"), "small");
    // Goes around the store, whose write check would refuse this value, so that the check on
    // reading is tested separately.
    test::RawDatabase(File()).Exec("UPDATE prefs SET value = '" + huge +
                                   "' WHERE key = 'UserData'");
    LogCapture log;
    EXPECT_TRUE(store->HasKey("UserData"));
    EXPECT_FALSE(store->Find("UserData").has_value());
    EXPECT_TRUE(log.Contains("over the limit"));
}

// Someone else's database under our name is moved aside untouched, not given our table.
TEST_F(SqlitePreferenceStoreTest, ForeignDatabaseIsMovedAsideUntouched) {
    {
        test::RawDatabase db(File());
        db.Exec("CREATE TABLE notes (body TEXT)");
        db.Exec("INSERT INTO notes VALUES ('mine')");
    }
    std::string before = ReadFile(File());
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("body"));
    auto moved = FilesStartingWith(dir_, "prefs.sqlite.broken-");
    ASSERT_EQ(moved.size(), 1u);
    // Equal bytes show that nothing, not even a new table, was written to the file before it was
    // moved.
    EXPECT_EQ(ReadFile(moved[0]), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("not this game's"));
}

// A kill between the renames of a move aside left the old -wal behind, without its file: it is
// moved aside as it is (SQLite would drop it beside the fresh file, and with it the last
// commits of the damaged one), and never reaches the fresh store.
TEST_F(SqlitePreferenceStoreTest, AnOrphanedWalIsMovedAsideNotReplayedOrLost) {
    {
        test::RawDatabase db(File());
        db.Exec("PRAGMA journal_mode = WAL");
        db.Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
            "NULL)");
        db.Exec("INSERT INTO prefs VALUES ('UserData', 2, 'from the old file')");
        // Copied while the connection is open, because closing the last connection folds the log
        // into the main file and deletes it. The copy is later renamed into place once the main
        // file is gone.
        fs::copy_file(dir_ / "prefs.sqlite-wal", dir_ / "saved-wal");
    }
    fs::remove(File());
    fs::rename(dir_ / "saved-wal", dir_ / "prefs.sqlite-wal");
    const std::string wal = ReadFile(dir_ / "prefs.sqlite-wal");
    LogCapture log;
    auto store = OpenPreferenceStore(dir_);
    EXPECT_FALSE(store->HasKey("UserData"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    auto moved = FilesStartingWith(dir_, "prefs.sqlite.broken-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved[0].string().ends_with("-wal"));
    EXPECT_EQ(ReadFile(moved[0]), wal);
}

// Writing impossible: the saved values are played, one error says changes are not saved, and
// a later change writes them all once the file can be written again.
struct UnwritableCase {
    const char* name;
    // Builds a condition that blocks writing and returns it as an owning guard of erased type, so
    // guards of different classes fit in one table. The condition lasts until the guard is
    // destroyed.
    std::function<std::unique_ptr<void, void (*)(void*)>(const fs::path& dir)> make;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableStore : public SqlitePreferenceStoreTest,
                        public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, PlaysTheSavedValuesAndSavesWhenItCan) {
    WriteSavedProgress(dir_);
    std::unique_ptr<PreferenceStore> store;
    {
        // Declared in the inner block while the store is declared outside it, so the condition
        // ends at the closing brace and the same store lives on to write again.
        auto condition = GetParam().make(dir_);
        LogCapture log;
        store = OpenPreferenceStore(dir_);
        EXPECT_EQ(store->GetString("UserData"), kSavedRecord);
        EXPECT_FALSE(store->IsPersistent());
        // A replaced string, a replaced number and a deletion: each kind of change has to be held
        // until writing works again.
        store->SetString("UserData", "played");
        store->SetInt("music", 0);
        store->DeleteKey("sound");
        EXPECT_EQ(store->GetString("UserData"), "played");
        EXPECT_EQ(store->GetInt("music", -1), 0);
        EXPECT_FALSE(store->HasKey("sound"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("not saved") || log.Contains("kept in memory"));
    }
    // Only this key is written now, yet the reopened store must also show the earlier change to
    // "music" and the deletion of "sound".
    store->SetString("UserData", "played more");
    EXPECT_TRUE(store->IsPersistent());
    store.reset();
    auto reopened = OpenPreferenceStore(dir_);
    EXPECT_EQ(reopened->GetString("UserData"), "played more");
    EXPECT_EQ(reopened->GetInt("music", -1), 0);
    EXPECT_FALSE(reopened->HasKey("sound"));
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, UnwritableStore,
    testing::Values(UnwritableCase{"ReadOnlyDir",
                                   [](const fs::path& dir) {
                                       return std::unique_ptr<void, void (*)(void*)>(
                                           new test::ScopedReadOnlyDir(dir), [](void* p) {
                                               // The guard stores a void pointer, and deleting
                                               // through that would not run the destructor that
                                               // lifts the condition, so the real type is restored
                                               // first.
                                               delete static_cast<test::ScopedReadOnlyDir*>(p);
                                           });
                                   }},
                    UnwritableCase{"FullDisk",
                                   [](const fs::path&) {
                                       return std::unique_ptr<void, void (*)(void*)>(
                                           new test::ScopedFullDisk(), [](void* p) {
                                               delete static_cast<test::ScopedFullDisk*>(p);
                                           });
                                   }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------------------------------------
// The facade

TEST(Prefs, ForwardsToTheInstalledStoreAndFallsBackToMemory) {
    Prefs::Install(nullptr);
    Prefs::SetInt("facade", 3);  // no store installed: nothing crashes, the value is kept
    EXPECT_EQ(Prefs::GetInt("facade"), 3);

    MemoryPreferenceStore store;
    Prefs::Install(&store);
    // Installing a store does not carry over what was set while none was installed.
    EXPECT_FALSE(Prefs::HasKey("facade"));
    Prefs::SetInt("music", 1);
    Prefs::SetFloat("pitch", 1.5f);
    Prefs::SetString("UserData", "{}");
    EXPECT_EQ(store.GetInt("music"), 1);
    EXPECT_EQ(store.GetFloat("pitch"), 1.5f);
    EXPECT_EQ(Prefs::GetString("UserData"), "{}");
    EXPECT_EQ(Prefs::GetString("music", "d"), "d");
    Prefs::DeleteKey("music");
    EXPECT_FALSE(store.HasKey("music"));
    Prefs::Save();
    Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("UserData"));

    // The installed store is a local object, so it is taken out before it goes out of scope. The
    // value set at the start is readable again, so the fallback keeps its contents while another
    // store is in place.
    Prefs::Install(nullptr);
    EXPECT_EQ(Prefs::GetInt("facade"), 3);
    // Empties the fallback so that "facade" does not leak into other tests in the same process.
    Prefs::DeleteAll();
}

// ---------------------------------------------------------------------------------------------
// Where the data lives

class ScopedEnv {
public:
    // Sets the variable for the lifetime of the object, where a null value means unset and an
    // empty string means set but empty. The old value is copied into old_ because the pointer from
    // getenv may stop being valid once the variable changes.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgThenHomeThenWorkingDir) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG path wins, even without HOME: "/xdg/data" gives "/xdg/data/huebrawl". When
    // it is unset, empty or relative, HOME is used with ".local/share" added. With HOME also unset
    // or empty, the result is a relative path, taken from the working directory.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/huebrawl"},
        {"", "/home/p", "/home/p/.local/share/huebrawl"},
        {nullptr, "/home/p", "/home/p/.local/share/huebrawl"},
        {"relative/data", "/home/p", "/home/p/.local/share/huebrawl"},
        {nullptr, "", "huebrawl-data"},
        {nullptr, nullptr, "huebrawl-data"},
        {"/xdg", nullptr, "/xdg/huebrawl"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each pass, so one case cannot influence the
        // next.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace hb
