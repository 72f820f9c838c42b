#pragma once

#include <filesystem>
#include <string>

namespace hb::test {

// Runs the real executable with the given arguments and captures what it printed.
struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

GameRun RunGame(const std::string& arguments);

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

}  // namespace hb::test
