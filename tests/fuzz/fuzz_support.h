#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace hb::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: abort, so libFuzzer keeps the input as a crash.
[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, what);
    std::abort();
}

// A folder of this process's own, for targets that must read their input from a file. It
// lives in memory (/dev/shm) when the machine has it, since the store writes on every input.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        // A run that crashed (every fork-mode crash does) left its folder behind: remove those
        // whose process is gone.
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("hb-fuzz-", 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::filesystem::remove_all(entry.path(), ec);
            }
        }
        std::filesystem::path own = base / ("hb-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(own);
        return own;
    }();
    return dir;
}

// Removes the scratch folder when the fuzzer exits normally. Making the folder first means its
// path outlives this object, which static destruction takes in reverse order.
struct ScratchCleanup {
    ScratchCleanup() { (void)ScratchDir(); }
    ~ScratchCleanup() {
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir(), ec);
    }
};

}  // namespace hb::fuzz

#define HB_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::hb::fuzz::Broken(#condition, __FILE__, __LINE__))
