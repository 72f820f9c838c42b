#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hb {

// A key-value store for small settings and the saved progress. A key holds one typed value;
// writing a key with another type replaces it, and reading a key as a type it does not hold
// gives the caller's default.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    virtual ~PreferenceStore() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value) { Write(key, Value(value)); }
    void SetFloat(std::string_view key, float value) { Write(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Write(key, Value(std::string(value)));
    }

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // A flush point for callers that want one. Every write is already durable when it returns,
    // so there is nothing left to do here.
    virtual void Save() {}

    // Whether the values outlive the process.
    virtual bool IsPersistent() const = 0;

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
class SqlitePreferenceStore final : public PreferenceStore {
public:
    enum class OpenFailure {
        None,
        // The file exists but is not a sound database: garbage, damaged, or not a file at all.
        Broken,
        // The file cannot be created or written.
        Unavailable,
    };

    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;
        OpenFailure failure = OpenFailure::None;
        std::string reason;
    };

    // Opens or creates the database and checks its integrity. Never moves or deletes anything:
    // deciding what to do with a broken file is the caller's business.
    static OpenResult Open(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool IsPersistent() const override { return true; }

    const std::filesystem::path& Path() const { return path_; }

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
    SqlitePreferenceStore(PassKey, std::filesystem::path path,
                          std::unique_ptr<Connection> connection);

private:
    static std::optional<OpenResult> PrepareStatements(Connection& connection);

    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

// The name of the database file inside the data directory.
inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";

// The store the game uses, in dataDir (created if missing). Faults never stop the game:
//  - a file that is not a sound database is moved aside, with its -wal and -shm companions, as
//    "prefs.sqlite.broken-YYYYMMDD-HHMMSS" and a fresh store is started, with one error logged
//    naming both paths;
//  - a directory that cannot be created or written gives a MemoryPreferenceStore and one error.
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
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace hb
