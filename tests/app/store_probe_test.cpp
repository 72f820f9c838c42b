#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/preference_store.h"
#include "run_game.h"
#include "store_probe.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

// The kill test counts half-written transactions from the log's bytes; a reader that miscounts
// would hide them all, so it is checked on a real log, whole and cut short.
TEST(StoreProbe, ReadWalTellsCommittedFramesFromATornTail) {
    TempDir dir;
    const fs::path wal = dir.path() / "prefs.sqlite-wal";
    std::string bytes;
    {
        auto opened = SqlitePreferenceStore::Open(dir.path() / "prefs.sqlite");
        ASSERT_TRUE(opened.store) << opened.reason;
        for (int i = 0; i < 3; ++i) opened.store->SetString("k", std::string(5000 + i, 'x'));
        std::ifstream in(wal, std::ios::binary);  // read while open: closing removes the log
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const fs::path whole = dir.Write("whole-wal", bytes);
    WalState state = ReadWal(whole);
    EXPECT_TRUE(state.present);
    EXPECT_GE(state.committedFrames, 3);
    EXPECT_EQ(state.uncommittedFrames, 0);

    WalState torn = ReadWal(dir.Write("torn-wal", bytes.substr(0, bytes.size() - 100)));
    // The last transaction's frames, its last one cut, now follow the last commit.
    EXPECT_GE(torn.uncommittedFrames, 1);
    EXPECT_LT(torn.committedFrames, state.committedFrames);
    EXPECT_EQ(torn.committedFrames + torn.uncommittedFrames, state.committedFrames);

    EXPECT_FALSE(ReadWal(dir.path() / "missing").present);
}

}  // namespace
}  // namespace hb::test
