// The preference store opened on a file holding arbitrary bytes: garbage, damaged databases,
// and (from the seeds) databases the store wrote itself, mutated. Whatever the file holds,
// opening either gives a working store or a reasoned refusal, and the game's own opening
// always ends with a store it can write to.
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "fuzz_support.h"

namespace {

hb::fuzz::ScratchCleanup cleanup;
// HB_FUZZ_LOG=1 shows the store's own account of what it did with an input.
const bool echo = [] {
    hb::Log::SetEcho(std::getenv("HB_FUZZ_LOG") != nullptr);
    return true;
}();

// The keys the file holds, read past the store, so that every stored row is read back through
// it whatever its type column says.
std::vector<std::string> StoredKeys(const std::filesystem::path& file) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs LIMIT 16", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
                const int size = sqlite3_column_bytes(statement, 0);
                keys.emplace_back(text ? text : "", text ? static_cast<size_t>(size) : 0);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return keys;
}

void Exercise(hb::PreferenceStore& store, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        (void)store.HasKey(key);
        (void)store.GetInt(key, -1);
        (void)store.GetFloat(key, -1);
        (void)store.GetString(key, "none");
    }
    store.SetString("fuzz.text", std::string("a\0b", 3));
    HB_FUZZ_CHECK(store.GetString("fuzz.text") == std::string("a\0b", 3));
    store.SetInt("fuzz.text", 7);
    HB_FUZZ_CHECK(store.GetInt("fuzz.text") == 7 && store.GetString("fuzz.text", "x") == "x");
    store.SetFloat("fuzz.float", 0.25f);
    HB_FUZZ_CHECK(store.GetFloat("fuzz.float") == 0.25f);
    store.DeleteKey("fuzz.text");
    HB_FUZZ_CHECK(!store.HasKey("fuzz.text") && store.HasKey("fuzz.float"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = hb::fuzz::ScratchDir() / "store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / std::string(hb::kPreferenceFileName);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const std::vector<std::string> keys = StoredKeys(file);
    {
        hb::SqlitePreferenceStore::OpenResult opened = hb::SqlitePreferenceStore::Open(file);
        if (opened.store) {
            HB_FUZZ_CHECK(opened.failure == hb::SqlitePreferenceStore::OpenFailure::None);
            Exercise(*opened.store, keys);
        } else {
            HB_FUZZ_CHECK(opened.failure != hb::SqlitePreferenceStore::OpenFailure::None);
            HB_FUZZ_CHECK(!opened.reason.empty());
        }
    }
    // The game's way in: a broken file is moved aside and a fresh store starts in its place.
    std::unique_ptr<hb::PreferenceStore> store = hb::OpenPreferenceStore(dir);
    HB_FUZZ_CHECK(store && store->IsPersistent());
    Exercise(*store, keys);
    return 0;
}
