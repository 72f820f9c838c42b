#include "run_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hb::test {
namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "huebrawl-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& name, const std::string& text) const {
    std::filesystem::path p = path_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// Mesa unloads its software driver when the window closes, and LeakSanitizer cannot name
// the frames of an unloaded library, so its allocations at exit could not be matched by
// tests/lsan.supp. Preloading the driver keeps it mapped until the process ends. (ASan
// wants to be first in the library list; the preloaded driver has no ASan in it, so the
// order does not matter here.)
std::string KeepDriverLoaded() {
    const char* const drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"};
    for (const char* driver : drivers) {
        if (!std::filesystem::exists(driver)) continue;
        const char* asan = std::getenv("ASAN_OPTIONS");
        return "env LD_PRELOAD=" + std::string(driver) +
               " ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0 ";
    }
    return "";
}

std::string VirtualDisplay() {
    return "xvfb-run -a -n " + std::to_string(100 + (getpid() % 1000) * 4) + " ";
}

GameRun RunGame(const std::string& arguments, const std::string& launcher) {
    return RunExecutable(HB_HUEBRAWL, arguments, launcher);
}

GameRun RunExecutable(const std::string& executable, const std::string& arguments,
                      const std::string& launcher) {
    TempDir io;
    std::filesystem::path out = io.path() / "out", err = io.path() / "err";
    std::string command = launcher + " " + executable + " " + arguments + " >" + out.string() +
                          " 2>" + err.string() + " </dev/null";
    int raw = std::system(command.c_str());
    GameRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

}  // namespace hb::test
