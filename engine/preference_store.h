#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hb {

// A key-value store for small settings and the saved progress. A key holds one typed value;
// writing a key with another type replaces it, and reading a key as a type it does not hold
// gives the caller's default.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    // No string longer than this is written or read: a runaway value (a name pasted a million
    // times) would otherwise be rewritten with every save for ever.
    static constexpr std::size_t kMaxStringBytes = 1 << 20;

    virtual ~PreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // The value under key; none when the key is missing or holds nothing this build can read
    // (a type it does not know, a string over the limit). HasKey tells the two apart.
    std::optional<Value> Find(std::string_view key) const { return Read(key); }

    void SetInt(std::string_view key, int value) { Write(key, Value(value)); }
    void SetFloat(std::string_view key, float value) { Write(key, Value(value)); }
    // A string over kMaxStringBytes is refused with an error and the old value stays.
    void SetString(std::string_view key, std::string_view value);

    // Whether anything is stored under key, readable or not.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Moves whatever is stored under from, exactly as stored, to the free key to. False, with
    // nothing changed, when from is missing or to is taken (or the move cannot be made).
    virtual bool MoveKey(std::string_view from, std::string_view to) = 0;
    // Every key that starts with prefix, in byte order.
    virtual std::vector<std::string> KeysStartingWith(std::string_view prefix) const = 0;

    // A flush point for callers that want one. Every write is already durable when it returns,
    // so there is nothing left to do here.
    virtual void Save() {}

    // Whether the values outlive the process.
    virtual bool IsPersistent() const = 0;

    // The file the values are kept in; none for a store without one.
    virtual std::optional<std::filesystem::path> FilePath() const { return std::nullopt; }

protected:
    virtual std::optional<Value> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, Value value) = 0;
};

// Values kept in memory only: for tests, and the fallback when no file can be written.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool MoveKey(std::string_view from, std::string_view to) override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    bool IsPersistent() const override { return false; }

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
};

// Values in an SQLite database file. Each write is one committed transaction in write-ahead
// logging mode with full syncs, so a crash or a kill at any moment leaves either the old value
// or the new one, never a damaged file.
//
// The plain PreferenceStore calls log their faults; the Try calls return SQLite's result code
// instead (SQLITE_OK on success), for a caller that acts on faults itself.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class OpenFailure {
        None,
        // The file exists but is not a sound database: garbage, damaged, or not a file at all.
        Broken,
        // A sound database, but someone else's: its tables are not this store's.
        Foreign,
        // The file cannot be created, written (read-write access) or read (read-only access).
        Unavailable,
    };

    enum class Access { ReadWrite, ReadOnly };

    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        OpenFailure failure = OpenFailure::None;
        std::string reason;
    };

    // What one key holds: present says a row exists, value is empty when it cannot be read.
    struct Lookup {
        bool present = false;
        std::optional<Value> value;
    };

    // Opens (read-write: or creates) the database and checks its integrity and its tables.
    // Never moves or deletes anything: deciding what to do with a broken file is the caller's
    // business. A read-only store has no table to create, so a file without one is Unavailable.
    static OpenResult Open(const std::filesystem::path& file, Access access = Access::ReadWrite);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool MoveKey(std::string_view from, std::string_view to) override;
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const override;
    bool IsPersistent() const override { return !readOnly_; }

    int TryFind(std::string_view key, Lookup& found) const;
    int TryWrite(std::string_view key, const Value& value);
    int TryDelete(std::string_view key);
    int TryDeleteAll();
    // SQLITE_OK and moved false when from is missing or to is taken.
    int TryMove(std::string_view from, std::string_view to, bool& moved);
    int TryKeysStartingWith(std::string_view prefix, std::vector<std::string>& keys) const;
    // Describes a result code of this store's connection for the log.
    std::string Describe(int code) const;

    // Copies every row that can still be read from the store file source into this store, as
    // stored. Of two rows with one key (which only a damaged index lets in) the first written
    // keeps the key and the later goes to KEY.duplicate-ROWID. Stops at the first damaged
    // page. Returns a line for the log.
    std::string CopyRowsFrom(const std::filesystem::path& source);

    // Makes the connection leave the file and its companions exactly as they are when it
    // closes (no checkpoint, no deleting the -wal): for a file about to be moved aside.
    void LeaveFilesAsTheyAre();

    // Whether a result code means the file itself is damaged or not a database.
    static bool IsBrokenFileCode(int code);

    bool ReadOnly() const { return readOnly_; }
    std::optional<std::filesystem::path> FilePath() const override { return path_; }

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    struct Connection;
    // Only Open builds a store, and only once the connection has passed its checks.
    struct PassKey {
        explicit PassKey() = default;
    };

public:
    SqlitePreferenceStore(PassKey, std::filesystem::path path, bool readOnly,
                          std::unique_ptr<Connection> connection);

private:
    static std::optional<OpenResult> PrepareStatements(Connection& connection, Access access);
    void LogFault(std::string_view what, int code) const;

    std::filesystem::path path_;
    bool readOnly_;
    mutable std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

// The name of the database file inside the data directory.
inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";

// The store the game uses, in dataDir (created if missing); see DurablePreferenceStore for
// what it does with a damaged or unwritable file.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

// The preferences game code reads and writes. The app (or a test) owns the store and installs
// it; until then, and after Install(nullptr), an internal memory store stands in so that no
// call ever fails for want of a store.
class Prefs {
public:
    static void Install(PreferenceStore* store);
    static PreferenceStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static std::optional<PreferenceStore::Value> Find(std::string_view key) {
        return Store().Find(key);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool MoveKey(std::string_view from, std::string_view to) {
        return Store().MoveKey(from, to);
    }
    static std::vector<std::string> KeysStartingWith(std::string_view prefix) {
        return Store().KeysStartingWith(prefix);
    }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace hb
