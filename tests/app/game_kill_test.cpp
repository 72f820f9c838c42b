#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/preference_store.h"
#include "kill_count.h"
#include "record/g_system.h"
#include "run_game.h"
#include "store_probe.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr std::array<int, 4> kSlotSizes = {15, 16, 19, 23};  // weapons, shields, hats, skins
constexpr int kRow = 23;                                     // cells per slot in the table

// What is wrong with a record on its own: the rules that every save must keep.
std::string Fault(const json& r) {
    const json& cells = r.at("itemsProgress");
    int reserved = 0;
    for (int slot = 0; slot < 4; ++slot) {
        int set = 0;
        for (int i = 0; i < kSlotSizes[slot]; ++i) {
            int cell = cells.at(slot * kRow + i).get<int>();
            set += cell != 0;
            reserved += cell == 3;
        }
        if (r.at("unlockedItemCounts").at(slot).get<int>() != set) {
            return "slot " + std::to_string(slot) + " counts " +
                   r.at("unlockedItemCounts").at(slot).dump() + " but has " + std::to_string(set) +
                   " cells set";
        }
    }
    if (r.at("rareItem").at(0).get<int>() != 0 && reserved > 1) {
        return std::to_string(reserved) + " reserved cells for one rare item";
    }
    const int level = r.at("level").get<int>(), stage = r.at("stage").get<int>();
    if (level < 1 || stage < 1 || stage > 4) {
        return "position " + std::to_string(level) + "-" + std::to_string(stage);
    }
    if (r.at("money").get<int>() < 0) return "money " + r.at("money").dump();
    return "";
}

int Ordinal(const json& r) {
    return r.at("level").get<int>() * 4 + r.at("stage").get<int>();
}

// Why `now` cannot follow `before`, the last record the game showed as saved before the kill:
// progress never runs back. A lost stage may send the tournament back to its first stage
// (start over), and a purchase lowers the money but always raises a bought count.
std::string Regression(const json& before, const json& now) {
    const int level = now.at("level").get<int>(), was = before.at("level").get<int>();
    const bool lostHere = before.at("failedLevel") == before.at("level") &&
                          before.at("failedStage") == before.at("stage");
    const bool startedOver = lostHere && level == was && now.at("stage") == 1;
    if (level < was || (Ordinal(now) < Ordinal(before) && !startedOver)) {
        return "position went back from " + std::to_string(was) + "-" + before.at("stage").dump() +
               " to " + std::to_string(level) + "-" + now.at("stage").dump();
    }
    bool bought = false;
    for (int slot = 0; slot < 4; ++slot) {
        for (const char* field : {"unlockedItemCounts", "boughtItemCounts"}) {
            if (now.at(field).at(slot).get<int>() < before.at(field).at(slot).get<int>()) {
                return std::string(field) + " of slot " + std::to_string(slot) + " went back";
            }
        }
        bought |= now.at("boughtItemCounts").at(slot) != before.at("boughtItemCounts").at(slot);
    }
    if (!bought && now.at("money").get<int>() < before.at("money").get<int>()) {
        return "money went back from " + before.at("money").dump() + " to " +
               now.at("money").dump() + " with nothing bought";
    }
    return "";
}

// The record in the store of a game that exited, when there is one. Never called between a kill
// and the restart: opening the store would recover its log before the game does.
std::optional<json> StoredRecord(const fs::path& data) {
    auto opened = SqlitePreferenceStore::Open(data / kPreferenceFileName);
    if (!opened.store) {
        ADD_FAILURE() << "the store does not open: " << opened.reason;
        return std::nullopt;
    }
    if (!opened.store->HasKey(GSystem::kUserDataKey)) return std::nullopt;
    json record = json::parse(opened.store->GetString(GSystem::kUserDataKey), nullptr, false);
    EXPECT_TRUE(record.is_object()) << "the stored record does not parse";
    if (!record.is_object()) return std::nullopt;
    return record;
}

// The play run's script: the autoplayer on, and a dump every few frames for far longer than
// any run lasts before its kill. Each dump shows the live record, which every rule saves in
// the frame it changes it; so once a dump differs from the run's first one, the last whole
// dump before a kill is the last saved record the game reported. (Until then it may be a
// first-run record that was never written, and a restart with another seed draws another.)
std::string PlayScript() {
    std::string script = "bot on\n";
    for (int i = 0; i < 4000; ++i) script += "frames 8\ndump\n";
    // An optimised build runs out of dumps within two seconds, long before the latest kill
    // moment; the career (and its saves) goes on unseen until the kill comes.
    script += "wait 1000000\n";
    return script;
}

struct Figures {
    int kills = 0;
    int aimed = 0;        // struck just after the log's first write after a warm-up
    int inStoreIo = 0;    // stopped in a write or sync of the store's files
    int uncommitted = 0;  // left a half-written transaction in the log
    int insideSave = 0;   // either of the two
    int lost = 0;         // the restarted record ran back or broke a rule
    int corrupted = 0;    // the restart found the store damaged
};

// One play run of the real game, killed at a moment drawn from rng.
class PlayRun {
public:
    PlayRun(const fs::path& dataDir, const fs::path& script, uint32_t seed) : dir_(dataDir) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(inotify_, dir_.c_str(), IN_MODIFY);
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
            std::string seedText = std::to_string(seed);
            execl(HB_HUEBRAWL, HB_HUEBRAWL, "--headless", "--seed", seedText.c_str(), "--data-dir",
                  dir_.c_str(), "--script", script.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~PlayRun() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (inotify_ >= 0) close(inotify_);
    }
    PlayRun(const PlayRun&) = delete;
    PlayRun& operator=(const PlayRun&) = delete;

    bool started() const { return pid_ > 0 && out_ >= 0 && inotify_ >= 0; }
    // Whether an aimed Play ended on a write of the log rather than by giving up.
    bool sawWrite() const { return sawWrite_; }

    // Reads what the game prints until `until`, or (when aimed) until the log's first write
    // after it. False if the game ended by itself.
    bool Play(Clock::time_point until, bool waitForSave, Clock::time_point giveUp) {
        for (;;) {
            auto now = Clock::now();
            auto end = waitForSave ? giveUp : until;
            if (now >= end) return true;
            pollfd fds[2] = {{out_, POLLIN, 0}, {inotify_, POLLIN, 0}};
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
            poll(fds, 2, static_cast<int>(std::min<long long>(ms + 1, 50)));
            if (!Drain()) return false;
            bool wrote = LogWritten();
            if (waitForSave && wrote && Clock::now() >= until) {
                sawWrite_ = true;
                return true;
            }
        }
    }

    // Stops the game, notes where it stood, kills it, and keeps the dumps it finished.
    void Kill(Figures& figures) {
        ::kill(pid_, SIGSTOP);
        int status = 0;
        waitpid(pid_, &status, WUNTRACED);
        bool inIo = InStoreWrite(pid_, fs::canonical(dir_), "prefs.sqlite");
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        pid_ = -1;
        Drain();
        WalState wal = ReadWal(dir_ / "prefs.sqlite-wal");
        figures.inStoreIo += inIo;
        figures.uncommitted += wal.uncommittedFrames > 0;
        figures.insideSave += inIo || wal.uncommittedFrames > 0;
    }

    // The last record shown after the run's first change, if any.
    const std::optional<json>& lastRecord() const { return last_; }

private:
    // False once the game closed its output.
    bool Drain() {
        char chunk[65536];
        for (;;) {
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n == 0) return false;
            if (n < 0) return true;  // nothing more for now
            pending_.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
                json dump = json::parse(pending_.substr(0, end), nullptr, false);
                pending_.erase(0, end + 1);
                if (!dump.is_object() || !dump.contains("record")) continue;
                if (!first_) first_ = dump["record"];
                if (dump["record"] != *first_) last_ = dump["record"];
            }
        }
    }
    bool LogWritten() {
        alignas(inotify_event) char events[4096];
        bool wrote = false;
        for (ssize_t n; (n = read(inotify_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                auto* e = reinterpret_cast<inotify_event*>(events + at);
                if (e->len > 0 && std::strcmp(e->name, "prefs.sqlite-wal") == 0) wrote = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return wrote;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    int out_ = -1;
    int inotify_ = -1;
    bool sawWrite_ = false;
    std::string pending_;
    std::optional<json> first_;
    std::optional<json> last_;
};

bool HasBrokenFiles(const fs::path& dir) {
    return std::any_of(fs::directory_iterator(dir), fs::directory_iterator(),
                       [](const fs::directory_entry& e) {
                           return e.path().filename().string().find("broken") != std::string::npos;
                       });
}

// The real game, killed again and again while the autoplayer plays one long career; after each
// kill a short run must start on the same data, find the record whole, within the rules and
// not behind what the game had shown as saved. Two kills in three are aimed at a save: after a
// random warm-up they wait for the store's log to be written and strike up to 3 ms later, often
// inside the sync. The rest land anywhere in the first eight seconds.
TEST(GameKill, KilledGameRestartsWithItsLastSavedRecord) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path play = dir.Write("play.txt", PlayScript());
    const fs::path check = dir.Write("check.txt", "frames 2\ndump\nquit\n");
    // HB_GAME_KILLS raises the count for a long run by hand, HB_KILL_SEED varies the moments.
    const int kills = KillCount("HB_GAME_KILLS", 6);
    std::mt19937 rng(static_cast<uint32_t>(KillCount("HB_KILL_SEED", 20261224)));

    const std::string restartArgs =
        "--headless --seed 7 --data-dir " + data.string() + " --script " + check.string();
    Figures figures;
    std::optional<json> reported;
    // The short run after a kill; it must find the record whole and not behind, and leave it
    // stored exactly as it showed it.
    auto restart = [&](int kill) {
        GameRun run = RunGame(restartArgs);
        ASSERT_EQ(run.status, 0) << "restart after kill " << kill << ": " << run.err;
        json dump = json::parse(run.out, nullptr, false);
        ASSERT_TRUE(dump.is_object() && dump.contains("record"))
            << "restart after kill " << kill << " dumped: " << run.out;
        const json& record = dump["record"];
        std::string fault = Fault(record);
        if (fault.empty() && reported) fault = Regression(*reported, record);
        EXPECT_EQ(fault, "") << "after kill " << kill << ": " << record.dump();
        figures.lost += !fault.empty();
        const bool damaged = HasBrokenFiles(data) || run.err.find("error:") != std::string::npos;
        EXPECT_FALSE(damaged) << "after kill " << kill << ": " << run.err;
        figures.corrupted += damaged;
        std::optional<json> stored = StoredRecord(data);
        if (stored) {
            EXPECT_EQ(*stored, record) << "after kill " << kill;
        }
        if (stored || !reported) reported = stored;
    };

    restart(0);
    for (int kill = 1; kill <= kills && !HasFatalFailure(); ++kill) {
        PlayRun run(data, play, rng());
        ASSERT_TRUE(run.started());
        const bool aimed = rng() % 3 != 2;
        // A stage lasts some ten seconds under the sanitizers: a warm-up drawn over that span
        // makes the next save as often a stage's end or a purchase as the start-up's.
        const auto at =
            Clock::now() + std::chrono::milliseconds(aimed ? rng() % 10000 : 50 + rng() % 7950);
        ASSERT_TRUE(run.Play(at, aimed, at + std::chrono::seconds(15)))
            << "the game stopped by itself before kill " << kill;
        if (aimed) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        run.Kill(figures);
        ++figures.kills;
        figures.aimed += run.sawWrite();
        if (run.lastRecord()) reported = run.lastRecord();
        restart(kill);
    }

    std::printf(
        "game-kill: %d kills, %d aimed at a save; %d stopped inside a save (%d in the "
        "store's writes or syncs, %d with a half-written transaction in the log)\n",
        figures.kills, figures.aimed, figures.insideSave, figures.inStoreIo, figures.uncommitted);
    std::printf("game-kill: %d records lost or broken, %d stores found damaged; reached %s\n",
                figures.lost, figures.corrupted,
                reported ? (reported->at("level").dump() + "-" + reported->at("stage").dump() +
                            ", money " + reported->at("money").dump())
                               .c_str()
                         : "nothing");
}

}  // namespace
}  // namespace hb::test
