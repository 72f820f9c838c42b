#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace hb {

struct ScriptCommand;

// Writes a run as a script that plays it again: the seed first, then each frame's input as
// the game saw it (press, move, release, key) with `frames K` for the frames between, and the
// script commands that changed the game without input where they happened. It reads the
// engine's input snapshot after each frame, so window events, script lines and the autoplayer
// are recorded alike.
class InputRecorder {
public:
    // False with the reason when the file cannot be written.
    bool Open(const std::filesystem::path& file, std::string& error);
    bool IsOpen() const { return out_.is_open(); }

    // Before the first frame: the run reseeds with this, exactly as the recording's first line
    // will when it is played.
    void Begin(uint32_t seed);
    // A command carried out before the frame about to run.
    void Command(const ScriptCommand& command);
    // After each frame.
    void AfterFrame();
    // Writes the frames since the last input, so the playback ends on the same frame.
    void Finish();

private:
    void Gap();

    std::ofstream out_;
    uint64_t framesRun_ = 0;  // frames since Begin
    uint64_t written_ = 0;    // frames the written lines run
};

}  // namespace hb
