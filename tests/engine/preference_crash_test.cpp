#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "kill_count.h"

namespace hb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Progress shared between the writer child and the parent, in memory both can see. The child
// bumps started before each save and completed after it returns, so at a kill the stored
// version must lie between the two.
struct WriterProgress {
    uint64_t started;
    uint64_t completed;
    uint64_t ready;
};

uint64_t Load(uint64_t& value) {
    return std::atomic_ref<uint64_t>(value).load();
}
void Store(uint64_t& value, uint64_t v) {
    std::atomic_ref<uint64_t>(value).store(v);
}

uint64_t Checksum(const std::string& payload, uint64_t version) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : payload) hash = (hash ^ c) * 1099511628211ull;
    return hash ^ (version * 0x9e3779b97f4a7c15ull);
}

// Payloads of 4 to 16 KB: each save's size and contents differ from the last one's, so
// consecutive saves rewrite different pages.
std::string Payload(uint64_t variant) {
    std::string payload(4000 + variant * 1500, ' ');
    for (std::size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>('a' + (variant + i * 7) % 26);
    }
    return payload;
}

constexpr uint64_t kVariants = 9;

// The writer builds its records by plain concatenation from payloads made in advance, so that
// nearly all of its time goes into saving and the kills land inside the store's writes.
std::string MakeRecord(uint64_t version, const std::string& payload) {
    return "{\"version\":" + std::to_string(version) +
           ",\"checksum\":" + std::to_string(Checksum(payload, version)) + ",\"payload\":\"" +
           payload + "\"}";
}

[[noreturn]] void RunWriter(const fs::path& dir, WriterProgress& progress) {
    std::vector<std::string> payloads;
    for (uint64_t v = 0; v < kVariants; ++v) payloads.push_back(Payload(v));
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);
    if (!store->IsPersistent()) _exit(3);
    Store(progress.ready, 1);
    uint64_t version = Load(progress.started);
    for (;;) {
        ++version;
        Store(progress.started, version);
        store->SetString("UserData", MakeRecord(version, payloads[version % kVariants]));
        Store(progress.completed, version);
    }
}

// Checks what a killed writer left behind; returns the version found, 0 for none.
uint64_t VerifyStore(const fs::path& dir, const WriterProgress& progress, uint64_t previous) {
    LogCapture log;
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a kill must never make the store look broken";
    uint64_t completed = progress.completed;
    uint64_t started = progress.started;
    if (!store->HasKey("UserData")) {
        EXPECT_EQ(completed, 0u) << "a completed save was lost";
        return 0;
    }
    auto record = nlohmann::json::parse(store->GetString("UserData"), nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        ADD_FAILURE() << "the stored record does not parse";
        return previous;
    }
    uint64_t version = record.value("version", uint64_t{0});
    std::string payload = record.value("payload", std::string());
    EXPECT_EQ(payload, Payload(version % kVariants)) << "version " << version << " is damaged";
    EXPECT_EQ(record.value("checksum", uint64_t{0}), Checksum(payload, version))
        << "version " << version << " is damaged";
    EXPECT_GE(version, completed) << "a completed save was lost";
    EXPECT_LE(version, started) << "a version that was never saved";
    EXPECT_GE(version, previous) << "the store went back in time";
    return version;
}

// Waits until the child has its store open; false if it died first.
bool WaitUntilReady(pid_t child, const WriterProgress& progress) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::atomic_ref<const uint64_t>(progress.ready).load() != 0) return true;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) return false;
        std::this_thread::sleep_for(100us);
    }
    return false;
}

TEST(PreferenceCrash, KilledWriterNeverLeavesADamagedOrStaleRecord) {
    fs::path dir =
        fs::temp_directory_path() / ("hb_prefs_crash_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);

    void* shared = mmap(nullptr, sizeof(WriterProgress), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto& progress = *static_cast<WriterProgress*>(shared);
    progress = {};

    // HB_KILLS raises the count for a long run by hand.
    const int kills = test::KillCount("HB_KILLS", 50);
    std::mt19937 rng(20240601);
    int survived = 0;
    int midWrite = 0;
    uint64_t lastVersion = 0;
    for (int kill = 0; kill < kills && !testing::Test::HasFailure(); ++kill) {
        Store(progress.ready, 0);
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(dir, progress);

        // Most kills land in the write loop; every fifth may land while the store opens and
        // recovers the previous run's log.
        bool early = kill % 5 == 4;
        if (!early) {
            ASSERT_TRUE(WaitUntilReady(child, progress)) << "the writer did not start";
        }
        int delayMs = early ? static_cast<int>(rng() % 4) : 2 + static_cast<int>(rng() % 38);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, status " << status;

        if (Load(progress.started) != Load(progress.completed)) ++midWrite;
        lastVersion = VerifyStore(dir, progress, lastVersion);
        ++survived;
    }

    EXPECT_GT(lastVersion, static_cast<uint64_t>(kills)) << "the writer barely wrote anything";
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir), fs::directory_iterator(),
                             [](const fs::directory_entry& entry) {
                                 return entry.path().filename().string().find("broken") !=
                                        std::string::npos;
                             }));
    std::printf("crash-safety: %d kills survived\n", survived);
    std::printf("crash-safety: %d kills landed mid-save, last version %llu\n", midWrite,
                static_cast<unsigned long long>(lastVersion));
    munmap(shared, sizeof(WriterProgress));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hb
