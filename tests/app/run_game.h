#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace hb::test {

// Runs the real executable with the given arguments and captures what it printed. The
// launcher, when given, is a command line the game is started through (an `env` that changes
// the environment, a `timeout`).
struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

GameRun RunGame(const std::string& arguments, const std::string& launcher = "");
// The same with another build's executable.
GameRun RunExecutable(const std::string& executable, const std::string& arguments,
                      const std::string& launcher = "");

// The launcher prefix that keeps the software GL driver loaded until the game exits, so the
// sanitizers can account for what it allocated (empty when there is no such driver).
std::string KeepDriverLoaded();

// `xvfb-run -a` with a search start of this process's own. Plain `-a` starts every search at
// display 99, so windowed tests run in parallel can pick the same free number at once: the
// later server fails and its game meets the other's display, unauthorised ("no display").
std::string VirtualDisplay();

// A fresh temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// Headless runs of the game with seed 7 sharing one data directory, so a later run finds
// what an earlier one saved.
class ScriptedRunTest : public ::testing::Test {
protected:
    TempDir dir;
    int scripts = 0;
    // Each call writes its own script file, so several runs can be prepared up front.
    std::string Args(const std::string& script) {
        std::string name = "s" + std::to_string(++scripts) + ".txt";
        return "--headless --seed 7 --data-dir " + (dir.path() / "data").string() + " --script " +
               dir.Write(name, script).string();
    }
};

}  // namespace hb::test
