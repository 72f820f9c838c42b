#include "engine/preference_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "engine/log.h"

namespace hb {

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

std::string DescribeCode(sqlite3* db, int code) {
    std::string text = sqlite3_errstr(code);
    if (db != nullptr) {
        std::string detail = sqlite3_errmsg(db);
        if (detail != text) text += " (" + detail + ")";
    }
    return text;
}

SqlitePreferenceStore::OpenResult Failure(sqlite3* db, int code, std::string_view step) {
    SqlitePreferenceStore::OpenResult result;
    result.failure = SqlitePreferenceStore::IsBrokenFileCode(code)
                         ? SqlitePreferenceStore::OpenFailure::Broken
                         : SqlitePreferenceStore::OpenFailure::Unavailable;
    result.reason = std::string(step) + ": " + DescribeCode(db, code);
    return result;
}

SqlitePreferenceStore::OpenResult Refused(SqlitePreferenceStore::OpenFailure failure,
                                          std::string reason) {
    SqlitePreferenceStore::OpenResult result;
    result.failure = failure;
    result.reason = std::move(reason);
    return result;
}

SqlitePreferenceStore::OpenResult Broken(std::string reason) {
    return Refused(SqlitePreferenceStore::OpenFailure::Broken, std::move(reason));
}

// Runs one statement and collects the first text cell of every row it returns.
int QueryLines(sqlite3* db, const char* sql, std::vector<std::string>& lines) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        lines.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs one statement that returns at most one text cell, such as a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& answer) {
    std::vector<std::string> lines;
    int rc = QueryLines(db, sql, lines);
    answer = lines.empty() ? "" : lines.front();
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
    // SQLite refuses a schema format it does not know only when a statement first reads the
    // schema, with a plain error that reads like any other failure to open; found here, the
    // file is treated as the damage it is.
    constexpr std::size_t kSchemaFormatAt = 44;
    uint32_t format = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        format = (format << 8) | static_cast<unsigned char>(header[kSchemaFormatAt + i]);
    }
    if (format > 4) return "the database header names an unknown schema format";
    return std::nullopt;
}

// A file name as an SQLite URI path: every byte but the plainest percent-encoded.
std::string UriPath(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Opens a file read-only. A database in write-ahead logging mode needs its -shm file, which
// a read-only directory cannot give it; as immutable it is read without one, which is exact
// whenever the last writer closed cleanly (and then there is no -wal either).
int OpenForReading(const std::filesystem::path& file, DatabasePtr& db) {
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    int rc = SQLITE_OK;
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2((UriPath(file) + query).c_str(), &raw, flags, nullptr);
        db.reset(raw);
        if (rc == SQLITE_OK) {
            std::string ignored;
            // The open itself reads nothing; the first read finds out whether it works.
            rc = QueryText(db.get(), "SELECT count(*) FROM sqlite_schema", ignored);
        }
        if (rc == SQLITE_OK) return rc;
    }
    return rc;
}

constexpr const char* kTableName = "prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kMove =
    "UPDATE prefs SET key = ?2 WHERE key = ?1 AND NOT EXISTS (SELECT 1 FROM prefs WHERE key = ?2)";
constexpr const char* kKeysFrom = "SELECT key FROM prefs WHERE key >= ?1 ORDER BY key";

}  // namespace

struct SqlitePreferenceStore::Connection {
    DatabasePtr db;
    StatementPtr select;
    StatementPtr upsert;
    StatementPtr erase;
    StatementPtr eraseAll;
    StatementPtr move;
    StatementPtr keysFrom;

    // A connection to a file that is being given up must leave it exactly as it is: no
    // checkpoint into the main file and no deleting of the -wal, which holds the last commits.
    void LeaveFilesAsTheyAre() {
        if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~Connection() {
        // Statements first: closing a database with live statements only defers the close.
        select.reset();
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        move.reset();
        keysFrom.reset();
    }
};

SqlitePreferenceStore::SqlitePreferenceStore(PassKey, std::filesystem::path path, bool readOnly,
                                             std::unique_ptr<Connection> connection)
    : path_(std::move(path)), readOnly_(readOnly), connection_(std::move(connection)) {
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::LeaveFilesAsTheyAre() {
    std::lock_guard lock(mutex_);
    connection_->LeaveFilesAsTheyAre();
}

bool SqlitePreferenceStore::IsBrokenFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string SqlitePreferenceStore::Describe(int code) const {
    return DescribeCode(connection_->db.get(), code);
}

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

// The full check, not the quick one: only the full one compares each index with its table,
// and a damaged key index hides rows (the saved progress reads as missing and the next save
// adds a second row) or fails every read of one key.
MaybeFailure CheckIntegrity(sqlite3* db) {
    std::string check;
    if (int rc = QueryText(db, "PRAGMA integrity_check(20)", check); rc != SQLITE_OK) {
        return Failure(db, rc, "integrity check");
    }
    if (check == "ok") return std::nullopt;
    // The report lists every damaged page; its first lines are enough for the log.
    constexpr std::size_t kReportLimit = 160;
    if (check.size() > kReportLimit) check = check.substr(0, kReportLimit) + "...";
    for (char& c : check) c = c == '\n' ? ' ' : c;
    return Broken("integrity check: " + check);
}

// Whether the database holds this store's table and nothing else (an empty one is a new
// store). Anything more means the file is someone else's, and adding a table to it would
// hide that from both sides.
MaybeFailure CheckTables(sqlite3* db, bool& empty) {
    std::vector<std::string> objects;
    int rc = QueryLines(db,
                        "SELECT type || ' ' || name FROM sqlite_schema "
                        "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                        objects);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the tables");
    empty = objects.empty();
    if (empty) return std::nullopt;
    std::vector<std::string> columns;
    rc = QueryLines(db, "SELECT name FROM pragma_table_info('prefs')", columns);
    if (rc != SQLITE_OK) return Failure(db, rc, "reading the columns");
    const std::vector<std::string> ours = {"key", "type", "value"};
    if (objects == std::vector<std::string>{std::string("table ") + kTableName} &&
        columns == ours) {
        return std::nullopt;
    }
    std::string listed;
    for (std::size_t i = 0; i < objects.size() && i < 4; ++i) {
        listed += (i ? ", " : "") + objects[i];
    }
    if (objects.size() > 4) listed += ", ...";
    return Refused(SqlitePreferenceStore::OpenFailure::Foreign,
                   "it holds tables that are not this game's (" + listed + ")");
}

}  // namespace

MaybeFailure SqlitePreferenceStore::PrepareStatements(Connection& connection, Access access) {
    sqlite3* db = connection.db.get();
    std::vector<std::pair<StatementPtr*, const char*>> statements = {
        {&connection.select, kSelect},
        {&connection.keysFrom, kKeysFrom},
    };
    if (access == Access::ReadWrite) {
        if (int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            return Failure(db, rc, "create table");
        }
        statements.insert(statements.end(), {{&connection.upsert, kUpsert},
                                             {&connection.erase, kDelete},
                                             {&connection.eraseAll, kDeleteAll},
                                             {&connection.move, kMove}});
    }
    for (const auto& [target, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        target->reset(prepared);
        if (rc != SQLITE_OK) return Failure(db, rc, "prepare");
    }
    return std::nullopt;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                              Access access) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Broken("it is not a regular file");
    }
    if (std::optional<std::string> problem = HeaderProblem(file)) return Broken(*problem);

    auto connection = std::make_unique<Connection>();
    int rc = SQLITE_OK;
    if (access == Access::ReadOnly) {
        rc = OpenForReading(file, connection->db);
    } else {
        sqlite3* raw = nullptr;
        // Our own mutex serialises every use of the connection, so SQLite's would be redundant.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
        connection->db.reset(raw);
    }
    sqlite3* db = connection->db.get();
    // Until the checks pass the file may be one to move aside as it is.
    connection->LeaveFilesAsTheyAre();
    if (rc != SQLITE_OK) return Failure(db, rc, "open");
    if (access == Access::ReadWrite && sqlite3_db_readonly(db, "main") == 1) {
        return Refused(OpenFailure::Unavailable, "the file is read-only");
    }
    sqlite3_busy_timeout(db, 2000);

    // Checked before the journal mode is set, which would write to a file that is not ours.
    if (MaybeFailure failed = CheckIntegrity(db)) return std::move(*failed);
    bool empty = false;
    if (MaybeFailure failed = CheckTables(db, empty)) return std::move(*failed);
    if (access == Access::ReadOnly && empty) {
        return Refused(OpenFailure::Unavailable, "it holds no values and cannot be written");
    }
    if (access == Access::ReadWrite) {
        if (MaybeFailure failed = ConfigureJournal(db, file)) return std::move(*failed);
    }
    if (MaybeFailure failed = PrepareStatements(*connection, access)) return std::move(*failed);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    OpenResult result;
    result.store = std::make_unique<SqlitePreferenceStore>(
        PassKey(), file, access == Access::ReadOnly, std::move(connection));
    return result;
}

void SqlitePreferenceStore::LogFault(std::string_view what, int code) const {
    Log::Error("preferences: could not " + std::string(what) + ": " + Describe(code));
}

int SqlitePreferenceStore::TryFind(std::string_view key, Lookup& found) const {
    found = Lookup{};
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->select.get());
    use.BindText(1, key);
    sqlite3_stmt* row = use.Statement();
    int rc = sqlite3_step(row);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    found.present = true;
    switch (static_cast<ValueType>(sqlite3_column_int(row, 0))) {
        case ValueType::Int:
            found.value = Value(static_cast<int>(sqlite3_column_int64(row, 1)));
            break;
        case ValueType::Float:
            found.value = Value(static_cast<float>(sqlite3_column_double(row, 1)));
            break;
        case ValueType::String: {
            // Text as text: SQLite hands it over as UTF-8 whatever encoding the file uses.
            const void* bytes = sqlite3_column_type(row, 1) == SQLITE_BLOB
                                    ? sqlite3_column_blob(row, 1)
                                    : static_cast<const void*>(sqlite3_column_text(row, 1));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 1));
            if (size > kMaxStringBytes) {
                Log::Error("preferences: not reading \"" + std::string(key) + "\": its " +
                           std::to_string(size) + " bytes are over the limit of " +
                           std::to_string(kMaxStringBytes));
                break;
            }
            const char* text = static_cast<const char*>(bytes);
            found.value = Value(std::string(text ? text : "", text ? size : 0));
            break;
        }
        default:
            // A type a later build wrote: present, but nothing this build can read.
            break;
    }
    return SQLITE_OK;
}

int SqlitePreferenceStore::TryWrite(std::string_view key, const Value& value) {
    std::lock_guard lock(mutex_);
    if (readOnly_) return SQLITE_READONLY;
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
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePreferenceStore::TryDelete(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (readOnly_) return SQLITE_READONLY;
    StatementUse use(connection_->erase.get());
    use.BindText(1, key);
    int rc = sqlite3_step(use.Statement());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePreferenceStore::TryDeleteAll() {
    std::lock_guard lock(mutex_);
    if (readOnly_) return SQLITE_READONLY;
    StatementUse use(connection_->eraseAll.get());
    int rc = sqlite3_step(use.Statement());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePreferenceStore::TryMove(std::string_view from, std::string_view to, bool& moved) {
    moved = false;
    std::lock_guard lock(mutex_);
    if (readOnly_) return SQLITE_READONLY;
    StatementUse use(connection_->move.get());
    use.BindText(1, from);
    use.BindText(2, to);
    int rc = sqlite3_step(use.Statement());
    if (rc != SQLITE_DONE) return rc;
    moved = sqlite3_changes(connection_->db.get()) > 0;
    return SQLITE_OK;
}

int SqlitePreferenceStore::TryKeysStartingWith(std::string_view prefix,
                                               std::vector<std::string>& keys) const {
    keys.clear();
    std::lock_guard lock(mutex_);
    StatementUse use(connection_->keysFrom.get());
    use.BindText(1, prefix);
    int rc;
    while ((rc = sqlite3_step(use.Statement())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.Statement(), 0));
        std::string key(text ? text : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(use.Statement(), 0)));
        if (!key.starts_with(prefix)) break;
        keys.push_back(std::move(key));
    }
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    Lookup found;
    int rc = TryFind(key, found);
    if (rc != SQLITE_OK) LogFault("read \"" + std::string(key) + "\"", rc);
    return found.present;
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Read(std::string_view key) const {
    Lookup found;
    int rc = TryFind(key, found);
    if (rc != SQLITE_OK) LogFault("read \"" + std::string(key) + "\"", rc);
    return found.value;
}

void SqlitePreferenceStore::Write(std::string_view key, Value value) {
    if (int rc = TryWrite(key, value); rc != SQLITE_OK) {
        LogFault("save \"" + std::string(key) + "\"", rc);
    }
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    if (int rc = TryDelete(key); rc != SQLITE_OK) {
        LogFault("delete \"" + std::string(key) + "\"", rc);
    }
}

void SqlitePreferenceStore::DeleteAll() {
    if (int rc = TryDeleteAll(); rc != SQLITE_OK) LogFault("delete every key", rc);
}

bool SqlitePreferenceStore::MoveKey(std::string_view from, std::string_view to) {
    bool moved = false;
    if (int rc = TryMove(from, to, moved); rc != SQLITE_OK) {
        LogFault("move \"" + std::string(from) + "\"", rc);
    }
    return moved;
}

std::vector<std::string> SqlitePreferenceStore::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    if (int rc = TryKeysStartingWith(prefix, keys); rc != SQLITE_OK) LogFault("list keys", rc);
    return keys;
}

std::string SqlitePreferenceStore::CopyRowsFrom(const std::filesystem::path& source) {
    // Nothing to read in such a file, and opening it beside a -wal would rewrite its -shm.
    if (std::optional<std::string> problem = HeaderProblem(source)) {
        return "none of its values could be read (" + *problem + ")";
    }
    Connection holder;  // leaves the damaged file as it is when the copy is done
    int rc = OpenForReading(source, holder.db);
    holder.LeaveFilesAsTheyAre();
    if (rc != SQLITE_OK) {
        return "none of its values could be read (" + DescribeCode(holder.db.get(), rc) + ")";
    }

    sqlite3_stmt* raw = nullptr;
    // A scan of the table itself, which does not need the key index a damage may have hit.
    rc = sqlite3_prepare_v2(holder.db.get(),
                            "SELECT key, type, value, rowid FROM prefs NOT INDEXED ORDER BY rowid",
                            -1, &raw, nullptr);
    StatementPtr rows(raw);
    if (rc != SQLITE_OK) {
        return "none of its values could be read (" + DescribeCode(holder.db.get(), rc) + ")";
    }

    std::lock_guard lock(mutex_);
    sqlite3* db = connection_->db.get();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int copied = 0;
    int doubled = 0;
    std::set<std::string, std::less<>> seen;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        if (key == nullptr) continue;
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        // A second row for a key can only have been added while a damaged index hid the first
        // one, so it was written without knowing the first (a fresh record in place of the
        // saved progress): the first keeps the key, the later one a key of its own.
        bool again = !seen.insert(name).second;
        if (again) name += ".duplicate-" + std::to_string(sqlite3_column_int64(rows.get(), 3));
        StatementUse use(connection_->upsert.get());
        use.BindText(1, name);
        sqlite3_bind_value(use.Statement(), 2, sqlite3_column_value(rows.get(), 1));
        sqlite3_bind_value(use.Statement(), 3, sqlite3_column_value(rows.get(), 2));
        if (sqlite3_step(use.Statement()) != SQLITE_DONE) continue;
        ++(again ? doubled : copied);
    }
    bool damaged = rc != SQLITE_DONE;
    std::string error = damaged ? DescribeCode(holder.db.get(), rc) : "";
    if (int commit = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); commit != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return "its values could not be copied (" + DescribeCode(db, commit) + ")";
    }
    std::string report =
        "recovered " + std::to_string(copied) + " value" + (copied == 1 ? "" : "s");
    if (doubled > 0) {
        report += ", and " + std::to_string(doubled) + " later row" + (doubled == 1 ? "" : "s") +
                  " for a key already seen, kept as KEY.duplicate-ROWID";
    }
    if (damaged) report += "; the rest could not be read (" + error + ")";
    return report;
}

}  // namespace hb
