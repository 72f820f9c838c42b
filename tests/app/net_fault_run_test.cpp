#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/http/local_server.h"
#include "local_service_assets.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// One run of the game with what it cost: the processor time it used, its peak memory and how
// long it lived. A run still alive after `killAfter` is killed and reported as such.
struct MeasuredRun {
    int status = -1;  // -1: ended by a signal
    bool killed = false;
    double cpuSeconds = 0;
    long peakKiB = 0;
    double seconds = 0;
    std::string err;
};

// The high-water mark of the process's memory as it is now. (The peak wait4 reports counts the
// memory of the test process the game was forked from; this one starts afresh at exec.)
std::optional<long> HighWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    }
    return std::nullopt;  // gone, or a zombie
}

MeasuredRun RunMeasured(const std::string& arguments, const TempDir& dir,
                        std::chrono::seconds killAfter) {
    const std::filesystem::path err = dir.path() / "err";
    // exec, so the usage wait4 reports is the game's own.
    const std::string command = "exec " + std::string(HB_HUEBRAWL) + " " + arguments +
                                " >/dev/null 2>" + err.string() + " </dev/null";
    MeasuredRun run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &raw, WNOHANG, &usage);
        if (done == pid) break;
        // The last reading before the exit: the mark only grows once the game runs.
        if (std::optional<long> mark = HighWaterKiB(pid)) run.peakKiB = *mark;
        if (!run.killed && Clock::now() - start > killAfter) {
            kill(pid, SIGKILL);
            run.killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ifstream in(err);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

// A local service that misbehaves the way outside services do, for the country look-up and
// the remote configuration at once; the game must play on at its usual pace, keep what it
// reads small, and stop when told.
struct NetFault {
    const char* name;
    LocalHttpServer::Reply reply;
    // What the log says of each request's failure.
    const char* geoLine;
    const char* configLine;
    // Bytes added to the answer's body (or to the raw answer), made only when the case runs.
    std::size_t oversize = 0;
};

void PrintTo(const NetFault& c, std::ostream* os) {
    *os << c.name;
}

std::string Head(const std::string& status, const std::string& headers) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n";
}

class NetFaultRun : public ::testing::TestWithParam<NetFault> {
protected:
    // A copy of the shipped assets whose settings send both requests to `origin` with
    // `timeout` seconds each (none: the shipped settings, which send no request at all).
    std::filesystem::path Assets(const std::optional<std::string>& origin, double timeout) {
        const std::filesystem::path assets = dir.path() / (origin ? "assets-net" : "assets");
        if (std::filesystem::exists(assets)) return assets;
        if (origin) {
            CopyAssetsUsingService(assets, *origin, timeout);
        } else {
            std::filesystem::copy(HB_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
        }
        return assets;
    }
    // Every run starts as a first one, so each asks for the country.
    MeasuredRun Run(const std::filesystem::path& assets, const std::string& script,
                    std::chrono::seconds killAfter = std::chrono::seconds(120)) {
        const std::string n = std::to_string(++runs);
        return RunMeasured("--headless --seed 7 --assets " + assets.string() + " --data-dir " +
                               (dir.path() / ("data" + n)).string() + " --script " +
                               dir.Write("s" + n + ".txt", script).string(),
                           dir, killAfter);
    }
    // The cheaper of two runs, so a moment of load on the machine does not count.
    MeasuredRun Best(const std::filesystem::path& assets, const std::string& script) {
        MeasuredRun first = Run(assets, script);
        MeasuredRun second = Run(assets, script);
        return first.cpuSeconds <= second.cpuSeconds ? first : second;
    }

    TempDir dir;
    int runs = 0;
};

// Frames are compared by the processor time a run of them takes: the headless game hands
// outside answers over at fixed frames and waits for a late one (at most its time-out), so
// its wall time says more about the time-out than about the frames.
TEST_P(NetFaultRun, FramesFlowAnswersStaySmallAndEveryFailureIsLogged) {
    const NetFault& c = GetParam();
    const std::string script = "bot on\nframes 300\nwait net\ndump\n";
    const MeasuredRun quiet = Best(Assets(std::nullopt, 0), script);
    ASSERT_EQ(quiet.status, 0) << quiet.err;

    LocalHttpServer::Reply reply = c.reply;
    (reply.raw.empty() ? reply.body : reply.raw).append(c.oversize, '7');
    LocalHttpServer server(reply);
    const MeasuredRun faulty = Best(Assets(server.origin(), 1.0), script);
    ASSERT_EQ(faulty.status, 0) << faulty.err;
    EXPECT_THAT(faulty.err, HasSubstr(c.geoLine));
    EXPECT_THAT(faulty.err, HasSubstr(c.configLine));
    EXPECT_THAT(faulty.err, ::testing::Not(HasSubstr("Sanitizer")));
    EXPECT_LT(faulty.cpuSeconds, 2.0 * quiet.cpuSeconds)
        << "quiet " << quiet.cpuSeconds << " s, with the fault " << faulty.cpuSeconds << " s";
    // The oversize answers are 64 MiB each; read whole, they would show here.
    EXPECT_LT(faulty.peakKiB, quiet.peakKiB + 32 * 1024)
        << "quiet " << quiet.peakKiB << " KiB, with the fault " << faulty.peakKiB << " KiB";
    EXPECT_FALSE(server.requests().empty());
    RecordProperty("cpuRatio", std::to_string(faulty.cpuSeconds / quiet.cpuSeconds));
    RecordProperty("peakKiB",
                   std::to_string(faulty.peakKiB) + " vs " + std::to_string(quiet.peakKiB));
}

constexpr std::size_t kOversize = 64 << 20;

INSTANTIATE_TEST_SUITE_P(
    EveryFault, NetFaultRun,
    ::testing::Values(
        NetFault{"never_answers", {200, "", true}, "Country look-up failed", "fetch failed"},
        NetFault{
            "server_error", {500, R"({"error":"down"})"}, "Country look-up failed", "fetch failed"},
        NetFault{"garbage",
                 {200, "", false, "\x01\xff garbage, not HTTP\r\n\r\n\x7f\x80"},
                 "Country look-up failed",
                 "fetch failed"},
        NetFault{"oversize_body_with_its_length",
                 {200, ""},
                 "Country look-up failed",
                 "fetch failed",
                 kOversize},
        NetFault{"oversize_body_without_a_length",
                 {200, "", false, Head("200 OK", "Content-Type: application/json\r\n")},
                 "Country look-up failed",
                 "fetch failed",
                 kOversize},
        NetFault{"redirect_loop",
                 {200, "", false, Head("302 Found", "Location: /json\r\nContent-Length: 0\r\n")},
                 "Country look-up failed",
                 "fetch failed"},
        NetFault{"slow_drip",
                 {200, R"({"status":"success","countryCode":"FR"})", false, "", 100},
                 "Country look-up failed",
                 "fetch failed"},
        NetFault{"wrong_types",
                 {200, R"({"status":"success","countryCode":5,"delayBetweenInterstitial":[45]})"},
                 "Country look-up failed: the answer carries no country code",
                 "Remote configuration: the answer is not an object of plain values"}),
    [](const ::testing::TestParamInfo<NetFault>& info) { return std::string(info.param.name); });

// A request the service never answers, or answers a byte at a time, with time-outs far longer
// than the run: quit still ends the process at once, not when the time-outs run out.
TEST_F(NetFaultRun, QuitEndsTheRunWhileRequestsHang) {
    const LocalHttpServer::Reply replies[] = {
        {200, "", true}, {200, R"({"status":"success","countryCode":"FR"})", false, "", 500}};
    for (const LocalHttpServer::Reply& reply : replies) {
        SCOPED_TRACE(reply.hang ? "never answers" : "slow drip");
        LocalHttpServer server(reply);
        // Three frames may end before the request's worker has connected, on a loaded
        // machine (an optimised build plays them in a few milliseconds); a run that sent
        // nothing proves nothing, so it is played again, and every run must end promptly all
        // the same.
        for (int attempt = 0; attempt < 10 && server.requests().empty(); ++attempt) {
            std::filesystem::remove_all(dir.path() / "assets-net");
            const MeasuredRun run =
                Run(Assets(server.origin(), 120.0), "frames 3\nquit\n", std::chrono::seconds(30));
            EXPECT_FALSE(run.killed) << "still running after 30 s";
            EXPECT_EQ(run.status, 0) << run.err;
            // The start takes a few seconds under the sanitizers; the time-outs would take 120.
            EXPECT_LT(run.seconds, 20.0);
            // The server may read a request that was out a moment after the game quit.
            for (int i = 0; i < 100 && server.requests().empty(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        EXPECT_FALSE(server.requests().empty());
    }
}

}  // namespace
}  // namespace hb::test
