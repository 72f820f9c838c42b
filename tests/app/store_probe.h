#pragma once

#include <sys/types.h>

#include <filesystem>

namespace hb::test {

// What the preference store's write-ahead log holds after a kill, read straight from its bytes
// before anything opens the store (opening it would recover the log and hide the evidence).
struct WalState {
    bool present = false;
    int committedFrames = 0;  // frames up to and including the last commit
    // Frames of the current log that follow the last commit, whole or torn: a transaction the
    // kill cut short, which recovery must throw away.
    int uncommittedFrames = 0;
};

WalState ReadWal(const std::filesystem::path& walFile);

// Whether one of the threads of the stopped process `pid` stands in a write, sync or truncate
// of a file whose name starts with `prefix` in `dir`. Only meaningful while the process is
// stopped: the kernel then reports the call each thread was in, or had just finished.
bool InStoreWrite(pid_t pid, const std::filesystem::path& dir, const std::string& prefix);

}  // namespace hb::test
