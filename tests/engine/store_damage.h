#pragma once

// Builders of damaged and unwritable preference files, as players' disks make them.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace hb::test {

// A plain connection for setting a file up the way no store of ours would.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close_v2(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // The first column of the first row as text; empty when there is none.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        std::string answer;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0)) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return answer;
    }

private:
    sqlite3* db_ = nullptr;
};

enum class IndexDamage {
    // The key's index entry names another key: lookups miss the row, though the table has it.
    RenamedKey,
    // The key's index entry points at a row that does not exist: every lookup fails as
    // "database disk image is malformed".
    MissingRow,
};

// Damages the entry of key in the key index of a closed store file, leaving every page well
// formed, so only a check comparing the index with the table can see it. The key must be
// short and its row one of the first 127 written after another (rowids 2 to 127).
inline void DamageKeyIndex(const std::filesystem::path& file, std::string_view key,
                           IndexDamage damage) {
    long root = 0;
    long pageSize = 0;
    {
        RawDatabase db(file);
        root = std::stol(
            db.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
        pageSize = std::stol(db.Text("PRAGMA page_size"));
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An index record of (key, rowid): header size 3, the text's serial type, a one-byte int.
    std::string entry = {'\x03', static_cast<char>(13 + 2 * key.size()), '\x01'};
    entry += key;
    std::size_t page = static_cast<std::size_t>((root - 1) * pageSize);
    std::size_t at = bytes.find(entry, page);
    ASSERT_TRUE(at != std::string::npos && at < page + static_cast<std::size_t>(pageSize))
        << "no index entry for " << key;
    std::size_t after = at + entry.size();
    if (damage == IndexDamage::RenamedKey) {
        bytes[after - 1] = static_cast<char>(bytes[after - 1] ^ 0x20);
    } else {
        bytes[after] = '\x7f';
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The directory cannot be written for the scope, even by root: the calling thread gives up
// its right to override file permissions (SQLite works on the thread that calls it).
class ScopedReadOnlyDir {
public:
    explicit ScopedReadOnlyDir(std::filesystem::path dir) : dir_(std::move(dir)) {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, lowered);
        std::filesystem::permissions(
            dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    }
    ~ScopedReadOnlyDir() {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        syscall(SYS_capset, &header_, saved_);
    }
    ScopedReadOnlyDir(const ScopedReadOnlyDir&) = delete;
    ScopedReadOnlyDir& operator=(const ScopedReadOnlyDir&) = delete;

private:
    std::filesystem::path dir_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

// No file can grow for the scope, as on a full disk: every write past the end fails.
class ScopedFullDisk {
public:
    ScopedFullDisk() {
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~ScopedFullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousSignal_ = nullptr;
};

}  // namespace hb::test
