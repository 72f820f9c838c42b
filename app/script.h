#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// One line of an automation script, checked and ready to run. Coordinates are screen
// pixels with the origin at the bottom-left and y up; durations are seconds of game time.
struct ScriptCommand {
    enum class Kind {
        Frames,      // numbers: {N}, a whole number of frames, N >= 0.
        Wait,        // numbers: {S}, S >= 0.
        WaitNet,     // numbers: {S}, the timeout (default filled in).
        UntilPhase,  // numbers: {N, S}, phase 0..8 and the timeout (default filled in).
        Press,       // numbers: {X, Y}.
        Move,        // numbers: {X, Y}.
        Release,     // No arguments.
        Tap,         // numbers: {X, Y}.
        Drag,        // numbers: {X1, Y1, X2, Y2, S}, S >= 0.
        Click,       // name: the UI element.
        Key,         // name: SDL's name of the key in lower case ("a", "f12", "escape",
                     // "left ctrl"), whatever the case written; the game reads only some.
        Type,        // name: the field; text: the rest of the line before any comment.
        Ads,         // name: "reward", "close", "fail" or "none".
        Net,         // name: "on" or "off".
        Bot,         // name: "on" or "off".
        Dump,        // name: the file, or empty for standard output.
        Screenshot,  // name: the file.
        Scene,       // name: the scene.
        Quit,        // No arguments.
        SetRecord,   // name: the dotted path inside the record; text: the value as JSON.
        SetPref,     // name: the key; text: the value as written.
        Social,      // name: "on", "decline", "offline", "login", "logout", "publish",
                     // "share" (text: the message) or "invite" (text: the URL; value: the
                     // picture's URL, or empty).
        Seed,        // numbers: {N}, 0 .. 2^32-1.
        Assert,      // name: the dotted path into the dump; text: the expression as written;
                     // value: the literal as JSON; numbers: {the AssertOp}.
    };

    Kind kind = Kind::Quit;
    int line = 0;  // One-based, for the error messages of the runner.
    std::vector<double> numbers;
    std::string name;
    std::string text;
    std::string value;
    std::string source;  // the line as written, without its comment
};

// How an `assert` compares the dump's value with its literal.
enum class AssertOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// How long "until phase N" waits when the script gives no timeout, in seconds.
inline constexpr double kDefaultPhaseTimeout = 120.0;
inline constexpr int kMaxMatchPhase = 8;
// How long "wait net" waits for outside answers when the script gives no timeout, in seconds.
inline constexpr double kDefaultNetTimeout = 30.0;

// The command's word as written in scripts ("frames", "until", ...).
std::string_view ScriptCommandName(ScriptCommand::Kind kind);

// The first word of every command the parser knows, in table order; docs/automation.md is
// checked against it.
std::vector<std::string_view> ScriptCommandWords();

// Either every command of the script, or the first fault as one line of the form
// "file:line: what is wrong", ready to print to standard error as it is.
struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses a whole script. The file name only labels the error messages.
ScriptParseResult ParseScript(std::string_view text, std::string_view fileName);

// Reads and parses a script file; a file that cannot be read is an error naming it.
ScriptParseResult LoadScript(const std::filesystem::path& path);

}  // namespace hb
