#include "app/input_recorder.h"

#include <cstdio>

#include "app/script.h"
#include "engine/input.h"

namespace hb {
namespace {

// Positions are floats: nine significant digits read back as the same float.
std::string Point(glm::vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

}  // namespace

bool InputRecorder::Open(const std::filesystem::path& file, std::string& error) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording to '" + file.string() + "'";
        return false;
    }
    return true;
}

void InputRecorder::Begin(uint32_t seed) {
    out_ << "# A recorded run. Play it with --headless --script FILE and no --seed (the line\n"
            "# below seeds the start as well), with the --size and --dt it was recorded with.\n";
    out_ << "seed " << seed << '\n';
}

void InputRecorder::Gap() {
    if (framesRun_ > written_) out_ << "frames " << framesRun_ - written_ << '\n';
    written_ = framesRun_;
}

void InputRecorder::Command(const ScriptCommand& command) {
    Gap();
    out_ << command.source << '\n';
}

void InputRecorder::AfterFrame() {
    const bool pressed = Input::GetMouseButtonDown();
    const bool released = Input::GetMouseButtonUp();
    const bool moved = Input::PositionChanged();
    bool anyKey = false;
    for (size_t k = 0; k < static_cast<size_t>(KeyCode::Count) && !anyKey; ++k) {
        anyKey = Input::GetKeyDown(static_cast<KeyCode>(k));
    }
    if (pressed || released || moved || anyKey) {
        Gap();
        const std::string at = Point(Input::mousePosition());
        // A press carries its position; a release or a hover takes the one moved to first.
        if (pressed) {
            out_ << "press " << at << '\n';
        } else if (moved) {
            out_ << "move " << at << '\n';
        }
        if (released) out_ << "release\n";
        for (size_t k = 0; k < static_cast<size_t>(KeyCode::Count); ++k) {
            if (!Input::GetKeyDown(static_cast<KeyCode>(k))) continue;
            // `key` holds the key for this frame and runs it.
            out_ << "key " << KeyName(static_cast<KeyCode>(k)) << '\n';
            ++written_;
        }
        // A run that crashes keeps what it recorded up to here.
        out_.flush();
    }
    ++framesRun_;
}

void InputRecorder::Finish() {
    if (!out_.is_open()) return;
    Gap();
    out_.flush();
    out_.close();
}

}  // namespace hb
