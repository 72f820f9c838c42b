#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_game.h"

namespace hb::test {
namespace {

// The autoplayer through the first tournament: the throwing, the line-up, the fight, the
// boss, the chest room, the shop the first tournament opens, and back to the next level.
// A dump at each of those points, so a divergence shows near where it began.
constexpr const char* kTournament =
    "bot on\n"
    "until phase 3 60\n"
    "dump\n"
    "until phase 5 60\n"
    "dump\n"
    "until phase 8 300\n"
    "frames 30\n"
    "dump\n"
    "until phase 1 100\n"
    "dump\n";

// Plays the tournament with seed 4 on a fresh data directory and returns every dump.
std::string PlayTournament(const std::string& executable) {
    TempDir dir;
    GameRun run =
        RunExecutable(executable, "--headless --seed 4 --data-dir " + (dir.path() / "d").string() +
                                      " --script " + dir.Write("s.txt", kTournament).string());
    EXPECT_EQ(run.status, 0) << executable << ": " << run.err;
    return run.out;
}

// Where two runs' output first differs: which dump, and the text around it in each.
std::string FirstDifference(const std::string& a, const std::string& b) {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    const size_t at = static_cast<size_t>(mismatch.first - a.begin());
    const size_t dump = static_cast<size_t>(std::count(a.begin(), a.begin() + at, '\n'));
    const size_t from = at < 80 ? 0 : at - 80;
    std::ostringstream out;
    out << "first difference in dump " << dump << " at byte " << at << ":\n  "
        << a.substr(from, 160) << "\n  " << b.substr(from, 160);
    return out.str();
}

// Same seed + same input, same game: nothing in a run may depend on the clock, the address
// of an object, the order of a hash map or a fresh data directory's path.
TEST(DeterminismRun, ASeededTournamentDumpsTheSameBytesTwice) {
    const std::string first = PlayTournament(HB_HUEBRAWL);
    const std::string second = PlayTournament(HB_HUEBRAWL);
    ASSERT_EQ(std::count(first.begin(), first.end(), '\n'), 4) << first;
    EXPECT_NE(first.find("\"scene\":\"Gameplay1\",\"phase\":8"), std::string::npos)
        << "the tournament never reached the chest room";
    EXPECT_TRUE(first == second) << FirstDifference(first, second);
}

// The same across compilers: ./check builds build/debug with GCC and build/clang with clang
// beside each other, and each build's test plays the tournament on the other's game too.
TEST(DeterminismRun, ASeededTournamentDumpsTheSameBytesUnderTheOtherCompiler) {
    namespace fs = std::filesystem;
    const fs::path other = HB_OTHER_COMPILER_HUEBRAWL;
    std::error_code ec;
    if (!fs::exists(other, ec) || fs::equivalent(other, HB_HUEBRAWL, ec)) {
        GTEST_SKIP() << "no build of the other compiler at " << other
                     << " (./check makes one); the cross-compiler comparison is skipped";
    }
    const std::string mine = PlayTournament(HB_HUEBRAWL);
    const std::string theirs = PlayTournament(other.string());
    EXPECT_TRUE(mine == theirs) << HB_HUEBRAWL << " and " << other << " differ (rebuild " << other
                                << " if it is older than this tree): "
                                << FirstDifference(mine, theirs);
}

}  // namespace
}  // namespace hb::test
