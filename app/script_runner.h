#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"

namespace hb {

// What the runner needs from the game and the window. A hook left empty makes its
// command a script error ("not available"), so a command never silently does nothing.
struct ScriptHooks {
    std::function<std::optional<int>()> phase;  // the match phase, when a match runs
    // Outside requests asked for and not yet answered or failed (HTTP, the analytics
    // platform's start-up, answers queued for the main thread).
    std::function<int()> netPending;
    // Screen-space centre of the active, interactable UI element of that name; the
    // string names the fault otherwise.
    std::function<bool(const std::string& name, float& x, float& y, std::string& error)> findButton;
    // Whether the element of that name is on a panel sliding in or out; a click waits for it
    // to settle, since the release would otherwise miss a button that moved under it.
    std::function<bool(const std::string& name)> settling;
    std::function<bool(const std::string& name, const std::string& text, std::string& error)> type;
    std::function<bool(const std::string& mode, std::string& error)> ads;
    std::function<bool(const std::string& mode, std::string& error)> net;
    std::function<bool(const std::string& mode, std::string& error)> bot;  // on, off, random
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<bool(const std::string& scene, std::string& error)> loadScene;
    std::function<std::string()> dump;  // the state as one JSON object
    // The state as dump gives it, without forgetting the log lines and sounds it lists.
    std::function<std::string()> peek;
    std::function<bool(const std::string& path, const std::string& value, std::string& error)>
        setRecord;
    std::function<bool(const std::string& key, const std::string& value, std::string& error)>
        setPref;
    // The word after `social`, the rest of the line (share) or the URL (invite), and the
    // invite's picture.
    std::function<bool(const std::string& word, const std::string& text, const std::string& value,
                       std::string& error)>
        social;
    std::function<void(uint32_t seed)> seed;
    // Told of each command that changes the game without input, as it is carried out, so a
    // recording of the run can repeat it at the same frame.
    std::function<void(const ScriptCommand& command)> changed;
};

// Runs a parsed script against the game one frame at a time. The host calls
// BeforeFrame() before each frame it runs: the runner carries out every command that
// needs no frame, queues input, and says whether the host should run a frame now.
// This lets the windowed app keep drawing while a script plays.
class ScriptRunner {
public:
    ScriptRunner(std::string fileName, std::vector<ScriptCommand> commands, ScriptHooks hooks,
                 double frameStep);

    enum class Next { RunFrame, Finished, Quit, Error };
    Next BeforeFrame();
    void AfterFrame();

    const std::string& error() const { return error_; }

private:
    // A command expands into these steps; frames are spent one at a time.
    struct Step {
        enum class Kind {
            Frames,
            UntilTime,
            UntilPhase,
            UntilNetIdle,
            Press,
            Move,
            Release,
            KeyDown,
            KeyUp
        };
        Kind kind;
        double a = 0, b = 0;  // a count, a time, a phase, or a position; frames run so far
        int key = 0;
        int line = 0;
    };

    // Turns a command into steps, or carries it out when it needs no frame.
    bool Expand(const ScriptCommand& command);
    bool Fail(int line, const std::string& message);
    bool Assert(const ScriptCommand& command);

    std::vector<ScriptCommand> commands_;
    ScriptHooks hooks_;
    double frameStep_;
    size_t next_ = 0;
    std::vector<Step> steps_;
    size_t stepIndex_ = 0;
    bool stepBegun_ = false;
    int settleFrames_ = 0;      // frames a click has waited so far for its panel to settle
    double stepTarget_ = 0;     // game time a wait or a phase wait ends at
    double stepRealLimit_ = 0;  // real time after which a wait counts as stuck
    bool quit_ = false;
    std::string error_;
    std::string fileName_;
};

}  // namespace hb
