#include "engine/preference_store.h"

#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/log.h"

namespace hb {

// ---------------------------------------------------------------------------------------------
// Typed reads shared by every store

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<Value> value = Read(key);
    const int* held = value ? std::get_if<int>(&*value) : nullptr;
    return held ? *held : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::optional<Value> value = Read(key);
    const float* held = value ? std::get_if<float>(&*value) : nullptr;
    return held ? *held : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    const std::string* held = value ? std::get_if<std::string>(&*value) : nullptr;
    return held ? *held : std::string(defaultValue);
}

// ---------------------------------------------------------------------------------------------
// Memory store

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

std::optional<PreferenceStore::Value> MemoryPreferenceStore::Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryPreferenceStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::move(value));
}

// ---------------------------------------------------------------------------------------------
// SQLite store

namespace {

// The type tags stored beside each value, so a value reads back as exactly the type written
// whatever SQLite's own column affinity rules would make of it.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a shared prepared statement ready for its next use however the current one ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void BindText(int index, std::string_view text) {
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
    }
    sqlite3_stmt* Statement() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

bool IsBrokenFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += " (" + detail + ")";
    }
    return text;
}

SqlitePreferenceStore::OpenResult Failure(sqlite3* db, int code, std::string_view step) {
    SqlitePreferenceStore::OpenResult result;
    result.failure = IsBrokenFileCode(code) ? SqlitePreferenceStore::OpenFailure::Broken
                                            : SqlitePreferenceStore::OpenFailure::Unavailable;
    result.reason = std::string(step) + ": " + Describe(db, code);
    return result;
}

SqlitePreferenceStore::OpenResult Broken(std::string reason) {
    SqlitePreferenceStore::OpenResult result;
    result.failure = SqlitePreferenceStore::OpenFailure::Broken;
    result.reason = std::move(reason);
    return result;
}

// Runs one statement that returns at most one text cell, such as a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& answer) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return rc;
}

// Whether a file plainly is not a database, judged from its header alone. SQLite would say so
// too, but only after opening it, and closing that connection deletes the -wal and -shm files
// beside it: they must survive to be moved aside with the main file.
std::optional<std::string> HeaderProblem(const std::filesystem::path& file) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr std::size_t kHeaderSize = 100;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // a missing file is created; an unreadable one fails later
    std::string header(kHeaderSize, '\0');
    in.read(header.data(), static_cast<std::streamsize>(kHeaderSize));
    auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) return std::nullopt;  // SQLite starts an empty file as a new database
    if (got < kHeaderSize) return "the file is too short to be a database";
    if (std::string_view(header).substr(0, kMagic.size()) != kMagic) {
        return "the file does not start with a database header";
    }
    return std::nullopt;
}

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

}  // namespace

struct SqlitePreferenceStore::Connection {
    DatabasePtr db;
    StatementPtr select;
    StatementPtr upsert;
    StatementPtr erase;
    StatementPtr eraseAll;
};

SqlitePreferenceStore::SqlitePreferenceStore(PassKey, std::filesystem::path path,
                                             std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

namespace {

using MaybeFailure = std::optional<SqlitePreferenceStore::OpenResult>;

// Write-ahead logging with full syncs: a commit is on disk before the write returns, and a
// kill mid-write leaves the previous commit intact. Saves are rare (a few a minute), so the
// sync on each one costs nothing the player can see.
MaybeFailure ConfigureJournal(sqlite3* db, const std::filesystem::path& file) {
    std::string mode;
    if (int rc = QueryText(db, "PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK) {
        return Failure(db, rc, "journal mode");
    }
    if (mode != "wal") {
        // Some file systems cannot share the memory WAL needs. The rollback journal with full
        // syncs is just as safe, only slower.
        Log::Warning("preferences: " + file.string() + " stays in journal mode \"" + mode + "\"");
    }
    std::string ignored;
    if (int rc = QueryText(db, "PRAGMA synchronous = FULL", ignored); rc != SQLITE_OK) {
        return Failure(db, rc, "synchronous");
    }
    return std::nullopt;
}

MaybeFailure CheckIntegrity(sqlite3* db) {
    std::string check;
    if (int rc = QueryText(db, "PRAGMA quick_check", check); rc != SQLITE_OK) {
        return Failure(db, rc, "integrity check");
    }
    if (check == "ok") return std::nullopt;
    // The report lists every damaged page; its first lines are enough for the log.
    constexpr std::size_t kReportLimit = 160;
    if (check.size() > kReportLimit) check = check.substr(0, kReportLimit) + "...";
    for (char& c : check) c = c == '\n' ? ' ' : c;
    return Broken("integrity check: " + check);
}

}  // namespace

MaybeFailure SqlitePreferenceStore::PrepareStatements(Connection& connection) {
    sqlite3* db = connection.db.get();
    if (int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return Failure(db, rc, "create table");
    }
    const std::pair<StatementPtr*, const char*> statements[] = {
        {&connection.select, kSelect},
        {&connection.upsert, kUpsert},
        {&connection.erase, kDelete},
        {&connection.eraseAll, kDeleteAll},
    };
    for (const auto& [target, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        target->reset(prepared);
        if (rc != SQLITE_OK) {
            // A database of ours always has this table; one that does not is someone else's.
            return Broken(std::string("unexpected contents: ") + Describe(db, rc));
        }
    }
    return std::nullopt;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Broken("it is not a regular file");
    }
    if (std::optional<std::string> problem = HeaderProblem(file)) return Broken(*problem);

    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    // Our own mutex serialises every use of the connection, so SQLite's would be redundant.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    connection->db.reset(raw);
    sqlite3* db = connection->db.get();
    if (rc != SQLITE_OK) return Failure(db, rc, "open");
    if (sqlite3_db_readonly(db, "main") == 1) {
        OpenResult result;
        result.failure = OpenFailure::Unavailable;
        result.reason = "the file is read-only";
        return result;
    }
    sqlite3_busy_timeout(db, 2000);

    if (MaybeFailure failed = ConfigureJournal(db, file)) return std::move(*failed);
    if (MaybeFailure failed = CheckIntegrity(db)) return std::move(*failed);
    if (MaybeFailure failed = PrepareStatements(*connection)) return std::move(*failed);

    OpenResult result;
    result.store = std::make_unique<SqlitePreferenceStore>(PassKey(), file, std::move(connection));
    return result;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Read(std::string_view key) const {
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->select.get());
    use.BindText(1, key);
    int rc = sqlite3_step(use.Statement());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        Log::Error("preferences: could not read \"" + std::string(key) +
                   "\": " + Describe(connection_->db.get(), rc));
        return std::nullopt;
    }
    switch (static_cast<ValueType>(sqlite3_column_int(use.Statement(), 0))) {
        case ValueType::Int:
            return Value(static_cast<int>(sqlite3_column_int64(use.Statement(), 1)));
        case ValueType::Float:
            return Value(static_cast<float>(sqlite3_column_double(use.Statement(), 1)));
        case ValueType::String: {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(use.Statement(), 1));
            int size = sqlite3_column_bytes(use.Statement(), 1);
            return Value(std::string(text ? text : "", static_cast<std::size_t>(size)));
        }
    }
    return std::nullopt;
}

void SqlitePreferenceStore::Write(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->upsert.get());
    use.BindText(1, key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(use.Statement(), 2, static_cast<int>(ValueType::Int));
        sqlite3_bind_int64(use.Statement(), 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(use.Statement(), 2, static_cast<int>(ValueType::Float));
        sqlite3_bind_double(use.Statement(), 3, *f);
    } else {
        sqlite3_bind_int(use.Statement(), 2, static_cast<int>(ValueType::String));
        use.BindText(3, std::get<std::string>(value));
    }
    int rc = sqlite3_step(use.Statement());
    if (rc != SQLITE_DONE) {
        Log::Error("preferences: could not save \"" + std::string(key) +
                   "\": " + Describe(connection_->db.get(), rc));
    }
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->erase.get());
    use.BindText(1, key);
    int rc = sqlite3_step(use.Statement());
    if (rc != SQLITE_DONE) {
        Log::Error("preferences: could not delete \"" + std::string(key) +
                   "\": " + Describe(connection_->db.get(), rc));
    }
}

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->eraseAll.get());
    int rc = sqlite3_step(use.Statement());
    if (rc != SQLITE_DONE) {
        Log::Error("preferences: could not delete every key: " +
                   Describe(connection_->db.get(), rc));
    }
}

// ---------------------------------------------------------------------------------------------
// Opening the game's store

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    return std::filesystem::path(file.native() + std::string(suffix));
}

// Renames the broken file and its companions out of the way, keeping them for inspection. The
// companions follow SQLite's own naming (name + "-wal"), so the moved-aside set still opens as
// it was. Returns the new name of the main file, or nothing with error set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    std::filesystem::path aside = WithSuffix(file, ".broken-" + Timestamp());
    std::error_code ec;
    // Two breakages within one second must not overwrite the first one's evidence.
    for (int n = 2; std::filesystem::exists(aside, ec) ||
                    std::filesystem::exists(WithSuffix(aside, "-wal"), ec);
         ++n) {
        aside = WithSuffix(file, ".broken-" + Timestamp() + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = "could not move it to " + aside.string() + ": " + ec.message();
        return std::nullopt;
    }
    // A stale write-ahead log left beside a fresh database would be replayed into it.
    for (std::string_view companion : {"-wal", "-shm"}) {
        std::filesystem::path from = WithSuffix(file, companion);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, WithSuffix(aside, companion), ec);
        if (ec) {
            error = "moved it to " + aside.string() + " but could not move " + from.string() +
                    ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

std::unique_ptr<PreferenceStore> MemoryFallback(const std::string& problem) {
    Log::Error("preferences: " + problem +
               "; settings and progress are kept in memory and will not be saved this run");
    return std::make_unique<MemoryPreferenceStore>();
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        std::string why = ec ? ec.message() : "it is not a directory";
        return MemoryFallback("cannot create the data directory " + dataDir.string() + " (" + why +
                              ")");
    }

    std::filesystem::path file = dataDir / kPreferenceFileName;
    SqlitePreferenceStore::OpenResult opened = SqlitePreferenceStore::Open(file);
    if (opened.store) return std::move(opened.store);
    if (opened.failure == SqlitePreferenceStore::OpenFailure::Unavailable) {
        return MemoryFallback("cannot open " + file.string() + " (" + opened.reason + ")");
    }

    std::string moveError;
    std::optional<std::filesystem::path> aside = MoveAside(file, moveError);
    if (!aside) {
        return MemoryFallback(file.string() + " is not a usable database (" + opened.reason +
                              ") and " + moveError);
    }
    SqlitePreferenceStore::OpenResult fresh = SqlitePreferenceStore::Open(file);
    if (!fresh.store) {
        return MemoryFallback(file.string() + " was not a usable database and was moved to " +
                              aside->string() + ", but a fresh one cannot be created (" +
                              fresh.reason + ")");
    }
    Log::Error("preferences: " + file.string() + " was not a usable database (" + opened.reason +
               "); moved it to " + aside->string() + " and started a fresh store");
    return std::move(fresh.store);
}

// ---------------------------------------------------------------------------------------------
// The game's facade

namespace {

std::atomic<PreferenceStore*> g_installed{nullptr};

PreferenceStore& FallbackStore() {
    static MemoryPreferenceStore store;
    return store;
}

}  // namespace

void Prefs::Install(PreferenceStore* store) {
    g_installed.store(store);
}

PreferenceStore& Prefs::Store() {
    PreferenceStore* store = g_installed.load();
    return store ? *store : FallbackStore();
}

}  // namespace hb
