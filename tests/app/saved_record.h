#pragma once

// A player's saved progress put in a data directory before a run over damaged data, and the
// checks that the run neither crashed nor lost it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/json_record.h"
#include "engine/preference_store.h"
#include "record/g_system.h"
#include "record/user_data.h"
#include "run_game.h"

namespace hb::test {

// Names no fresh record carries, so finding it means the saved one was kept.
inline constexpr const char* kKeeperName = "Keeper of the save";
inline constexpr int kKeeperMoney = 4321;

inline std::string MarkedRecordText() {
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(ToJSonString(UserData{}));
    record["playerName"] = kKeeperName;
    record["money"] = kKeeperMoney;
    record["level"] = 2;
    return record.dump();
}

// Saves the marked record as the game would find it at its next start.
inline void SaveMarkedRecord(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    auto store = SqlitePreferenceStore::Open(dataDir / kPreferenceFileName);
    ASSERT_TRUE(store.store) << store.reason;
    store.store->SetString(GSystem::kUserDataKey, MarkedRecordText());
}

inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process that ended by a signal or with a sanitizer's report crashed, whatever its status
// (the sanitizers exit with status 1, like a refused start).
inline ::testing::AssertionResult EndedWithoutCrash(const GameRun& run) {
    if (run.status != 0 && run.status != 1) {
        return ::testing::AssertionFailure() << "exit status " << run.status << "\n" << run.err;
    }
    for (const char* sign : {"Sanitizer", "runtime error:", "terminate called"}) {
        if (run.err.find(sign) != std::string::npos) {
            return ::testing::AssertionFailure() << "\"" << sign << "\" in\n" << run.err;
        }
    }
    return ::testing::AssertionSuccess();
}

// The marked record survived the run: the store still plays it (a run may have added to it,
// so its name is what is compared), a key the log names holds it, or the log names the file
// the store was moved to and that file holds the bytes it held before the run. `before` is the
// store file as the run found it, `value` the record's stored text; each empty when it was not
// damaged.
inline ::testing::AssertionResult RecordKept(const std::filesystem::path& dataDir,
                                             const std::string& log, const std::string& before = "",
                                             const std::string& value = "") {
    const std::filesystem::path file = dataDir / kPreferenceFileName;
    auto store = SqlitePreferenceStore::Open(file, SqlitePreferenceStore::Access::ReadOnly);
    if (store.store) {
        nlohmann::json record =
            nlohmann::json::parse(store.store->GetString(GSystem::kUserDataKey), nullptr, false);
        if (record.is_object() && record.value("playerName", "") == kKeeperName) {
            return ::testing::AssertionSuccess();
        }
        for (const std::string& key : store.store->KeysStartingWith("UserData.")) {
            const std::string kept = store.store->GetString(key);
            if ((kept.find(kKeeperName) != std::string::npos ||
                 (!value.empty() && kept == value)) &&
                log.find(key) != std::string::npos) {
                return ::testing::AssertionSuccess();
            }
        }
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
        const std::string path = entry.path().string();
        if (path.find(".broken-") == std::string::npos || path.ends_with("-wal") ||
            path.ends_with("-shm") || log.find(path) == std::string::npos) {
            continue;
        }
        if (!before.empty() && FileBytes(entry.path()) == before) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure()
           << "the saved record is neither in " << file << " nor kept where the log says:\n"
           << log;
}

}  // namespace hb::test
