/*
 * Plays a parsed script against the game, one frame at a time. The caller asks BeforeFrame what to
 * do next, runs a frame when told to, then calls AfterFrame, which does the counting that frame
 * waits depend on. BeforeFrame expands a command into small steps and works through them until one
 * needs a frame; the next command is expanded only when those steps are used up. Input and waits
 * become steps, while commands served by a hook act during the expansion itself. An error or a
 * quit is remembered and ends the run.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/dump_assert.h"
#include "engine/input.h"
#include "engine/key_names.h"
#include "engine/time.h"

namespace hb {
namespace {

// Prints 30 as "30", where std::to_string would give "30.000000".
std::string FormatSeconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

}  // namespace

// The frame step is the game time of one frame in seconds; drags divide by it, so it must be above
// zero.
ScriptRunner::ScriptRunner(std::string fileName, std::vector<ScriptCommand> commands,
                           ScriptHooks hooks, double frameStep)
    : commands_(std::move(commands)),
      hooks_(std::move(hooks)),
      frameStep_(frameStep),
      fileName_(std::move(fileName)) {
}

// Returns false so that callers can fail and return in one statement. The message also acts as the
// stop flag: once it is set, every later BeforeFrame returns Error.
bool ScriptRunner::Fail(int line, const std::string& message) {
    error_ = fileName_ + ":" + std::to_string(line) + ": " + message;
    return false;
}

ScriptRunner::Next ScriptRunner::BeforeFrame() {
    for (;;) {
        if (!error_.empty()) return Next::Error;
        if (quit_) return Next::Quit;
        if (stepIndex_ >= steps_.size()) {
            steps_.clear();
            stepIndex_ = 0;
            if (next_ >= commands_.size()) return Next::Finished;
            // The index moves on before the expansion runs, and a click that has to wait relies on
            // this when it steps the index back.
            if (!Expand(commands_[next_++])) return Next::Error;
            continue;
        }
        Step& step = steps_[stepIndex_];
        const double now = Time::timeAsDouble();
        switch (step.kind) {
            case Step::Kind::Frames:
                // "frames 2" returns here twice and passes on the third visit; "frames 0" passes
                // at once without running a frame.
                if (step.a > 0) return Next::RunFrame;  // AfterFrame counts it down
                break;
            case Step::Kind::UntilTime:
            case Step::Kind::UntilPhase:
            case Step::Kind::UntilNetIdle: {
                // The deadline is fixed on the first visit only; later visits to the same step
                // must not push it back.
                if (!stepBegun_) {
                    stepBegun_ = true;
                    double seconds = step.kind == Step::Kind::UntilPhase ? step.b : step.a;
                    // For "wait 2" the target is two seconds of game time ahead, and the real-time
                    // limit is 2 * 100 + 60 = 260 seconds.
                    stepTarget_ = now + seconds;
                    // A paused clock would never reach the target: give up after far more
                    // real time than the wait asked for.
                    stepRealLimit_ = Time::realtimeAsDouble() + seconds * 100 + 60;
                }
                if (step.kind == Step::Kind::UntilPhase) {
                    std::optional<int> phase = hooks_.phase ? hooks_.phase() : std::nullopt;
                    // This break leaves the switch and so completes the step. The phase is tested
                    // before the timeout, so a phase reached on the very last frame still counts.
                    if (phase && *phase == static_cast<int>(step.a)) break;
                    if (now + Time::kEpsilon >= stepTarget_) {
                        char buf[96];
                        std::snprintf(buf, sizeof buf,
                                      "phase %d not reached within %g s (phase is %s)",
                                      static_cast<int>(step.a), step.b,
                                      phase ? std::to_string(*phase).c_str() : "none");
                        Fail(step.line, buf);
                        return Next::Error;
                    }
                } else if (step.kind == Step::Kind::UntilNetIdle) {
                    // At least one frame, so that what the scene asks for as it starts counts.
                    const int pending = hooks_.netPending();
                    // Here b holds the frames already run in this step, counted by AfterFrame. It
                    // is 0 on the first visit, so neither success nor timeout can be decided
                    // before one frame has passed. An idle network wins over an expired timeout.
                    if (step.b > 0 && pending == 0) break;
                    if (step.b > 0 && now + Time::kEpsilon >= stepTarget_) {
                        Fail(step.line, "outside requests still unanswered after " +
                                            FormatSeconds(step.a) + " s (" +
                                            std::to_string(pending) + " pending)");
                        return Next::Error;
                    }
                } else if (now + Time::kEpsilon >= stepTarget_) {
                    break;
                }
                // Reached only while the wait is still open, so a condition met late is still a
                // success, however much real time it took.
                if (Time::realtimeAsDouble() > stepRealLimit_) {
                    Fail(step.line, "game time is not advancing (time scale 0?)");
                    return Next::Error;
                }
                return Next::RunFrame;
            }
            case Step::Kind::Press:
                // Input steps only queue an event and use no frame. A "press" directly followed by
                // "release" therefore queues both ahead of the same frame, unless the script puts
                // "frames" between them.
                Input::QueuePress({step.a, step.b});
                break;
            case Step::Kind::Move:
                Input::QueueMove({step.a, step.b});
                break;
            case Step::Kind::Release:
                Input::QueueRelease();
                break;
            case Step::Kind::KeyDown:
                Input::QueueKeyDown(static_cast<KeyCode>(step.key));
                break;
            case Step::Kind::KeyUp:
                Input::QueueKeyUp(static_cast<KeyCode>(step.key));
                break;
        }
        // Reached by each step that is done. Clearing the flag makes the next wait measure from
        // its own start.
        ++stepIndex_;
        stepBegun_ = false;
    }
}

// Must be called once after each frame that BeforeFrame asked for: without it a frame count never
// runs down and a network wait never gets past its first frame. Waits on time or phase need
// nothing here, as they read the clock or the hook.
void ScriptRunner::AfterFrame() {
    if (stepIndex_ >= steps_.size()) return;
    Step& step = steps_[stepIndex_];
    if (step.kind == Step::Kind::Frames) step.a -= 1;
    if (step.kind == Step::Kind::UntilNetIdle) step.b += 1;
}

// A failed assert leaves the whole state beside the script, so the report carries what the
// game looked like, not only the one value.
bool ScriptRunner::Assert(const ScriptCommand& c) {
    std::string actual;
    if (CheckAssert(hooks_.peek(), c, actual)) return true;
    // The full dump is preferred; without that hook the state used for the check is written
    // instead.
    const std::string json = hooks_.dump ? hooks_.dump() : hooks_.peek();
    const std::string file = fileName_ + ".line" + std::to_string(c.line) + ".dump.json";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool written = f != nullptr && std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // The call stands before "&& written" so that it runs even after a failed write; in the next
    // line this is what ensures the file gets closed. Closing can fail too, as buffered data may
    // be written only then.
    if (f != nullptr) written = (std::fputc('\n', f) != EOF) && written;
    if (f != nullptr) written = (std::fclose(f) == 0) && written;
    return Fail(c.line, "assert failed: " + c.text + " (actual: " + actual + "); " +
                            (written ? "the state is in " + file
                                     : "the state could not be written to " + file));
}

// Returns false only after Fail has set the error. The number arguments are indexed unchecked, so
// the command must carry as many as its kind lists.
bool ScriptRunner::Expand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    const int line = c.line;
    auto frames = [&](double n) { steps_.push_back({Step::Kind::Frames, n, 0, 0, line}); };
    std::string err;
    // Hooks may be left empty. This turns a missing one into a script error, where calling an
    // empty std::function would throw.
    auto need = [&](const auto& hook, const char* what) {
        if (hook) return true;
        Fail(line, std::string("'") + what + "' is not available in this build");
        return false;
    };
    switch (c.kind) {
        case K::Frames:
            frames(c.numbers[0]);
            return true;
        case K::Wait:
            steps_.push_back({Step::Kind::UntilTime, c.numbers[0], 0, 0, line});
            return true;
        case K::WaitNet:
            if (!need(hooks_.netPending, "wait net")) return false;
            // The zero is the count of frames run, which AfterFrame raises.
            steps_.push_back({Step::Kind::UntilNetIdle, c.numbers[0], 0, 0, line});
            return true;
        case K::UntilPhase:
            if (!need(hooks_.phase, "until phase")) return false;
            steps_.push_back({Step::Kind::UntilPhase, c.numbers[0], c.numbers[1], 0, line});
            return true;
        case K::Press:
            steps_.push_back({Step::Kind::Press, c.numbers[0], c.numbers[1], 0, line});
            return true;
        case K::Move:
            steps_.push_back({Step::Kind::Move, c.numbers[0], c.numbers[1], 0, line});
            return true;
        case K::Release:
            steps_.push_back({Step::Kind::Release, 0, 0, 0, line});
            return true;
        case K::Tap:
            // Press and release are given separate frames, so the game sees the pointer held down
            // for one frame before it goes up. A tap takes two frames in all.
            steps_.push_back({Step::Kind::Press, c.numbers[0], c.numbers[1], 0, line});
            frames(1);
            steps_.push_back({Step::Kind::Release, 0, 0, 0, line});
            frames(1);
            return true;
        case K::Drag: {
            const double x1 = c.numbers[0], y1 = c.numbers[1], x2 = c.numbers[2], y2 = c.numbers[3];
            // One move per frame, and at least one, so a drag of 0 seconds jumps to the end in a
            // single move. With a step of 1/60, 0.5 seconds gives 30 moves and 32 frames, counting
            // the one after the press and the one after the release.
            const int n = std::max(1, static_cast<int>(std::lround(c.numbers[4] / frameStep_)));
            steps_.push_back({Step::Kind::Press, x1, y1, 0, line});
            frames(1);
            for (int i = 1; i <= n; ++i) {
                // Each position is worked out from the start point, so rounding does not build up,
                // and the last fraction is exactly 1. From x 100 to 400 in 30 moves, the pointer
                // goes 10 pixels a frame.
                double f = static_cast<double>(i) / n;
                steps_.push_back(
                    {Step::Kind::Move, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, 0, line});
                frames(1);
            }
            steps_.push_back({Step::Kind::Release, 0, 0, 0, line});
            frames(1);
            return true;
        }
        case K::Click: {
            if (!need(hooks_.findButton, "click")) return false;
            // A stuck transition (a curve without a span) never settles, but then nothing
            // moves either: after a while the click goes ahead.
            constexpr int kMaxSettleFrames = 600;
            // The position is looked up only once the element has settled, since a press aimed at
            // a moving one could miss. The count lives in a member because each retry is a fresh
            // expansion.
            if (hooks_.settling && settleFrames_ < kMaxSettleFrames && hooks_.settling(c.name)) {
                ++settleFrames_;
                --next_;  // the same command again after this frame
                frames(1);
                return true;
            }
            // Reset so that the next click gets its full allowance of settling frames.
            settleFrames_ = 0;
            float x = 0, y = 0;
            if (!hooks_.findButton(c.name, x, y, err)) return Fail(line, err);
            steps_.push_back({Step::Kind::Press, x, y, 0, line});
            frames(1);
            steps_.push_back({Step::Kind::Release, 0, 0, 0, line});
            frames(1);
            return true;
        }
        case K::Key: {
            std::optional<KeyCode> key = KeyFromName(c.name);
            // A key the game does not read is pressed all the same, as in the window: the
            // frame runs, and nothing takes note.
            if (!key) {
                if (!IsSdlKeyName(c.name)) return Fail(line, "unknown key '" + c.name + "'");
                frames(1);
                return true;
            }
            steps_.push_back({Step::Kind::KeyDown, 0, 0, static_cast<int>(*key), line});
            frames(1);
            // No frame follows the key up: it is queued ahead of whichever frame the script runs
            // next.
            steps_.push_back({Step::Kind::KeyUp, 0, 0, static_cast<int>(*key), line});
            return true;
        }
        case K::SetRecord:
            if (!need(hooks_.setRecord, "set record")) return false;
            if (!hooks_.setRecord(c.name, c.text, err)) return Fail(line, err);
            // The listener hears of an edit only after it has succeeded.
            if (hooks_.changed) hooks_.changed(c);
            return true;
        case K::SetPref:
            if (!need(hooks_.setPref, "set pref")) return false;
            if (!hooks_.setPref(c.name, c.text, err)) return Fail(line, err);
            if (hooks_.changed) hooks_.changed(c);
            return true;
        case K::Social:
            if (!need(hooks_.social, "social")) return false;
            if (!hooks_.social(c.name, c.text, c.value, err)) return Fail(line, err);
            if (hooks_.changed) hooks_.changed(c);
            return true;
        case K::Seed:
            if (!need(hooks_.seed, "seed")) return false;
            // The cast needs a value within 0 .. 2^32-1; a double holds each whole number in that
            // range exactly.
            hooks_.seed(static_cast<uint32_t>(c.numbers[0]));
            if (hooks_.changed) hooks_.changed(c);
            return true;
        case K::Assert:
            if (!need(hooks_.peek, "assert")) return false;
            return Assert(c);
        case K::Type:
            if (!need(hooks_.type, "type")) return false;
            // Unlike the edits above, the listener is told before the hook runs, so it hears of
            // the command even when the hook then fails. The same order holds for ads, net and
            // scene.
            if (hooks_.changed) hooks_.changed(c);
            return hooks_.type(c.name, c.text, err) || Fail(line, err);
        case K::Ads:
            if (!need(hooks_.ads, "ads")) return false;
            if (hooks_.changed) hooks_.changed(c);
            return hooks_.ads(c.name, err) || Fail(line, err);
        case K::Net:
            if (!need(hooks_.net, "net")) return false;
            if (hooks_.changed) hooks_.changed(c);
            return hooks_.net(c.name, err) || Fail(line, err);
        case K::Bot:
            if (!need(hooks_.bot, "bot")) return false;
            return hooks_.bot(c.name, err) || Fail(line, err);
        case K::Screenshot:
            if (!need(hooks_.screenshot, "screenshot")) return false;
            return hooks_.screenshot(c.name, err) || Fail(line, err);
        case K::Scene:
            if (!need(hooks_.loadScene, "scene")) return false;
            if (hooks_.changed) hooks_.changed(c);
            return hooks_.loadScene(c.name, err) || Fail(line, err);
        case K::Dump: {
            if (!need(hooks_.dump, "dump")) return false;
            std::string json = hooks_.dump();
            if (c.name.empty()) {
                std::fwrite(json.data(), 1, json.size(), stdout);
                std::fputc('\n', stdout);
                // Flushed at once so that the dump does not sit in the buffer while the game runs
                // on.
                std::fflush(stdout);
                return true;
            }
            std::FILE* f = std::fopen(c.name.c_str(), "wb");
            if (!f) return Fail(line, "cannot write the dump to '" + c.name + "'");
            bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
            ok = (std::fputc('\n', f) != EOF) && ok;
            ok = (std::fclose(f) == 0) && ok;
            return ok || Fail(line, "cannot write the dump to '" + c.name + "'");
        }
        case K::Quit:
            // BeforeFrame sees the flag on its next pass, before it expands anything else, so
            // later commands do not run and no further frame is asked for.
            quit_ = true;
            return true;
    }
    // Every listed kind returns above, so only a value outside the enum gets here.
    return Fail(line, "unhandled command");
}

}  // namespace hb
