/*
 * Turns the text of a script into a list of commands, checking every line before the list is
 * handed back. LoadScript reads the file and passes its text to ParseScript, which cuts off
 * comments, splits each line into words and has ParseLine find the command in the kCommands table.
 * The table gives the allowed number of arguments and the parser that fills in the ScriptCommand.
 * Errors travel up as plain text, with an empty string meaning success, and gain file and line at
 * the top. The first bad line empties the result, so a script is accepted whole or not at all.
 */
#include "app/script.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/input.h"
#include "engine/key_names.h"
#include "engine/number_text.h"

namespace hb {
namespace {

using Kind = ScriptCommand::Kind;

// A line after its comment is cut off: the command word, its arguments, and for
// "type" the raw text that follows the first argument.
struct Words {
    // All of these are views into the script's text, so parsers copy what a command has to keep.
    // The "after" fields preserve the blanks between words, which args loses: for "type box a  b"
    // the args are box, a and b, while afterFirstArg is "a  b" with both blanks.
    std::string_view command;
    std::vector<std::string_view> args;
    std::string_view afterFirstArg;
    std::string_view afterSecondArg;
    std::string_view afterCommand;
};

// Each parser fills in the command from the words and returns the error text, or an
// empty string when the line is good. The arity is checked before it runs.
using Parse = std::string (*)(const Words& words, ScriptCommand& out);

struct CommandSpec {
    // Both argument limits are inclusive and do not count the command word. The kind is only a
    // starting value, since a parser may replace it, and the usage text is shown when the count is
    // wrong.
    std::string_view word;
    Kind kind;
    std::string_view usage;
    std::size_t minArgs;
    std::size_t maxArgs;
    Parse parse;
};

// As the largest possible count, it can never be exceeded, so ParseLine needs no special case for
// open-ended commands.
constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

// The carriage return counts as a blank, so lines ending in CR LF parse like the others. The
// newline is missing because ParseScript has already split on it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Cuts the line at runs of blanks and, along the way, notes where the text after the command, the
// first and the second argument begins. A line of blanks alone gives an empty command, which
// ParseScript skips.
Words Split(std::string_view line) {
    Words words;
    std::size_t pos = 0;
    bool first = true;
    while (true) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        std::size_t end = pos;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string_view word = line.substr(pos, end - pos);
        std::size_t rest = end;
        while (rest < line.size() && IsBlank(line[rest])) ++rest;
        if (first) {
            words.command = word;
            words.afterCommand = TrimRight(line.substr(rest));
            first = false;
        } else {
            // At this point args does not yet hold the current word, so an empty list means that
            // this is the first argument, and a size of 1 that it is the second.
            if (words.args.empty()) words.afterFirstArg = TrimRight(line.substr(rest));
            if (words.args.size() == 1) words.afterSecondArg = TrimRight(line.substr(rest));
            words.args.push_back(word);
        }
        pos = end;
    }
    return words;
}

std::string Quote(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += "'";
    return quoted;
}

// Builds messages such as "'press' needs a number for X, not 'abc'".
std::string Needs(std::string_view command, std::string_view wants, std::string_view label,
                  std::string_view arg) {
    std::string text = Quote(command);
    text += " needs ";
    text += wants;
    text += " for ";
    text += label;
    text += ", not ";
    text += Quote(arg);
    return text;
}

// from_chars rather than stod: it neither throws nor accepts leading blanks or a '+',
// so "the whole word is the number" is a single comparison.
template <typename T>
std::optional<T> ParseWhole(std::string_view word) {
    T value{};
    const char* end = word.data() + word.size();
    auto [ptr, ec] = FromChars(word.data(), end, value);
    // Stopping early means that something follows the number, as in "5s", or "1.5" read as an
    // integer. A value out of the type's range comes back as an error code.
    if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
    return value;
}

// Negative values are allowed. Infinity and NaN are not, even where they parse as numbers.
std::string Coordinate(std::string_view command, std::string_view label, std::string_view arg,
                       ScriptCommand& out) {
    auto value = ParseWhole<double>(arg);
    if (!value || !std::isfinite(*value)) return Needs(command, "a number", label, arg);
    out.numbers.push_back(*value);
    return {};
}

std::string Seconds(std::string_view command, std::string_view label, std::string_view arg,
                    ScriptCommand& out) {
    auto value = ParseWhole<double>(arg);
    if (!value || !std::isfinite(*value) || *value < 0.0) {
        return Needs(command, "a number of seconds, 0 or more,", label, arg);
    }
    out.numbers.push_back(*value);
    return {};
}

// Accepts 0 to max inclusive and stores the result as a double like all other numbers. That is
// exact for the 32-bit limits passed in here, as a double holds whole numbers up to 2 to the 53rd.
std::string Integer(std::string_view command, std::string_view label, std::string_view arg,
                    int64_t max, ScriptCommand& out) {
    auto value = ParseWhole<int64_t>(arg);
    if (!value || *value < 0 || *value > max) {
        std::string wants = "a whole number from 0 to ";
        wants += std::to_string(max);
        return Needs(command, wants, label, arg);
    }
    out.numbers.push_back(static_cast<double>(*value));
    return {};
}

// The match is exact, including case, and the chosen word goes into the command's name. Otherwise
// the message lists the choices: "'net' needs one of on, off, not 'maybe'".
std::string Choice(std::string_view command, std::string_view arg,
                   std::initializer_list<std::string_view> choices, ScriptCommand& out) {
    for (std::string_view choice : choices) {
        if (arg == choice) {
            out.name = std::string(arg);
            return {};
        }
    }
    std::string text = Quote(command);
    text += " needs one of";
    for (std::string_view choice : choices) {
        text += choice == *choices.begin() ? " " : ", ";
        text += choice;
    }
    text += ", not ";
    text += Quote(arg);
    return text;
}

bool IsKnownKey(std::string_view key) {
    // "f01" is not a key name anywhere.
    if (key.size() > 1 && key[0] == 'f' && key[1] == '0') return false;
    // Either source is enough. The key has to be in lower case already, which ParseKey sees to.
    return KeyFromName(key).has_value() || IsSdlKeyName(key);
}

// Runs each coordinate-like argument through the same check with its label.
std::string Points(const Words& w, std::initializer_list<std::string_view> labels,
                   ScriptCommand& out) {
    std::size_t index = 0;
    for (std::string_view label : labels) {
        // There is no bounds check: the table's minimum count must be at least the number of
        // labels. The numbers are stored in label order.
        std::string error = Coordinate(w.command, label, w.args[index++], out);
        if (!error.empty()) return error;
    }
    return {};
}

std::string ParseFrames(const Words& w, ScriptCommand& out) {
    return Integer(w.command, "N", w.args[0], std::numeric_limits<int32_t>::max(), out);
}

// "wait S" waits for game time, "wait net [S]" for the outside answers.
std::string ParseWait(const Words& w, ScriptCommand& out) {
    if (w.args[0] == "net") {
        // Replaces the kind that ParseLine set from the table. The timeout is filled in when it is
        // left out, so this form always carries exactly one number.
        out.kind = Kind::WaitNet;
        if (w.args.size() < 2) {
            out.numbers.push_back(kDefaultNetTimeout);
            return {};
        }
        return Seconds("wait net", "S", w.args[1], out);
    }
    // The table allows two arguments for the sake of "wait net S", so "wait 3 4" gets this far and
    // has to be turned away here.
    if (w.args.size() > 1) {
        return "'wait' takes 1 argument (wait S), or is written 'wait net [S]'";
    }
    return Seconds(w.command, "S", w.args[0], out);
}

// Leaves two numbers, the phase and then the timeout: "until phase 3 20" gives 3 and 20, and
// without the 20 the default takes its place.
std::string ParseUntil(const Words& w, ScriptCommand& out) {
    if (w.args[0] != "phase") return "'until' is written 'until phase N [S]'";
    std::string error = Integer("until phase", "N", w.args[1], kMaxMatchPhase, out);
    if (!error.empty()) return error;
    if (w.args.size() < 3) {
        out.numbers.push_back(kDefaultPhaseTimeout);
        return {};
    }
    return Seconds("until phase", "S", w.args[2], out);
}

std::string ParsePoint(const Words& w, ScriptCommand& out) {
    return Points(w, {"X", "Y"}, out);
}

// Stores five numbers, start point, end point and duration, in the order written.
std::string ParseDrag(const Words& w, ScriptCommand& out) {
    std::string error = Points(w, {"X1", "Y1", "X2", "Y2"}, out);
    if (!error.empty()) return error;
    return Seconds(w.command, "S", w.args[4], out);
}

// For commands without arguments; the count check has already refused extra words.
std::string ParseNothing(const Words&, ScriptCommand&) {
    return {};
}

// The name stays empty when the argument is left out, which the table permits only for "dump". A
// name cannot contain blanks, since a second word fails the count check.
std::string ParseName(const Words& w, ScriptCommand& out) {
    if (!w.args.empty()) out.name = std::string(w.args[0]);
    return {};
}

// Key names are matched whatever their case: people write F12 as often as f12.
// "key K": K is SDL's name for the key in any case, and may hold blanks ("key Left Ctrl").
std::string ParseKey(const Words& w, ScriptCommand& out) {
    // Joining with single blanks evens out the spacing, so "Left   Ctrl" becomes "left ctrl" once
    // the case is lowered.
    std::string key;
    for (std::string_view word : w.args) {
        if (!key.empty()) key += ' ';
        key += word;
    }
    for (char& c : key) {
        // Only ASCII letters are lowered, without regard to the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (!IsKnownKey(key)) {
        // Quotes the key as it was typed, not the lowered form.
        return "'key' does not know the key " + Quote(w.afterCommand) +
               " (keys: SDL's key names, such as a, f12, escape, left ctrl, keypad 1)";
    }
    out.name = std::move(key);
    return {};
}

// The text may be empty, as "type NAME" alone is allowed. Blanks inside it are kept, those at its
// end are not.
std::string ParseType(const Words& w, ScriptCommand& out) {
    out.name = std::string(w.args[0]);
    out.text = std::string(w.afterFirstArg);
    return {};
}

std::string ParseAds(const Words& w, ScriptCommand& out) {
    return Choice(w.command, w.args[0], {"reward", "close", "fail", "none"}, out);
}

std::string ParseOnOff(const Words& w, ScriptCommand& out) {
    return Choice(w.command, w.args[0], {"on", "off"}, out);
}

// "random" is the balance work's yardstick: the same hand, aiming anywhere.
std::string ParseBot(const Words& w, ScriptCommand& out) {
    return Choice(w.command, w.args[0], {"on", "off", "random"}, out);
}

// "set record.PATH VALUE" (VALUE as JSON; a bare word that is not JSON is a string) or
// "set pref KEY VALUE" (VALUE as written, to the end of the line).
std::string ParseSet(const Words& w, ScriptCommand& out) {
    constexpr std::string_view kRecord = "record.";
    if (w.args[0] == "pref") {
        // The general minimum of two arguments is met by "set pref KEY", so the missing value is
        // caught here.
        if (w.args.size() < 3) return "'set pref' is written 'set pref KEY VALUE'";
        out.kind = Kind::SetPref;
        out.name = std::string(w.args[1]);
        out.text = std::string(w.afterSecondArg);
        return {};
    }
    // The second test refuses "record." with no field after it.
    if (!w.args[0].starts_with(kRecord) || w.args[0].size() == kRecord.size()) {
        return "'set' is written 'set record.FIELD VALUE' or 'set pref KEY VALUE', not 'set " +
               std::string(w.args[0]) + "'";
    }
    out.kind = Kind::SetRecord;
    // For "set record.a.b 5" the name is "a.b" and the text is "5". The value is passed on as
    // written; whether it is JSON is not checked here.
    out.name = std::string(w.args[0].substr(kRecord.size()));
    out.text = std::string(w.afterFirstArg);
    return {};
}

// "social MODE" with MODE on, decline or offline; or an action on the social facade:
// "social login|logout|publish", "social share [MESSAGE...]", "social invite URL [IMAGE_URL]".
std::string ParseSocial(const Words& w, ScriptCommand& out) {
    // The forms with their own arguments are handled first, and what remains must be a single
    // word. The table sets no upper limit, so each form counts for itself.
    const std::string_view word = w.args[0];
    if (word == "share") {
        out.name = std::string(word);
        out.text = std::string(w.afterFirstArg);
        return {};
    }
    if (word == "invite") {
        if (w.args.size() < 2 || w.args.size() > 3)
            return "'social invite' is written 'social invite URL [IMAGE_URL]'";
        out.name = std::string(word);
        // The first address goes into text and the optional image address into value, which
        // otherwise stays as it was.
        out.text = std::string(w.args[1]);
        if (w.args.size() == 3) out.value = std::string(w.args[2]);
        return {};
    }
    if (w.args.size() > 1) {
        return "'social " + std::string(word) +
               "' takes nothing more (only 'social share' and 'social invite' do)";
    }
    // "share" and "invite" have returned above and cannot match here; they are listed so that the
    // error message names every accepted word.
    return Choice(w.command, word,
                  {"on", "decline", "offline", "login", "logout", "publish", "share", "invite"},
                  out);
}

std::string ParseSeed(const Words& w, ScriptCommand& out) {
    return Integer(w.command, "N", w.args[0], std::numeric_limits<uint32_t>::max(), out);
}

bool IsPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.';
}

// "assert PATH OP LITERAL": the literal is a number, a "quoted string", true, false or null.
std::string ParseAssert(const Words& w, ScriptCommand& out) {
    constexpr std::string_view kUsage =
        "'assert' is written 'assert PATH OP VALUE' with OP one of == != < <= > >=";
    // Works on the raw text rather than the args, so blanks around the operator are optional.
    // "assert a.b>=3" is a single argument, which is why the table asks for only one.
    std::string_view rest = w.afterCommand;
    std::size_t pos = 0;
    while (pos < rest.size() && IsPathChar(rest[pos])) ++pos;
    const std::string_view path = rest.substr(0, pos);
    // Dots separate the parts of a path, so a leading, trailing or doubled dot would leave an
    // empty part.
    if (path.empty() || path.front() == '.' || path.back() == '.' ||
        path.find("..") != std::string_view::npos) {
        return std::string(kUsage);
    }
    while (pos < rest.size() && IsBlank(rest[pos])) ++pos;
    // The two-character operators come first. With "<" ahead of "<=", the text "<=3" would match
    // "<" and leave "=3" as the value.
    constexpr std::array<std::pair<std::string_view, AssertOp>, 6> kOps = {{
        {"==", AssertOp::Equal},
        {"!=", AssertOp::NotEqual},
        {"<=", AssertOp::LessEqual},
        {">=", AssertOp::GreaterEqual},
        {"<", AssertOp::Less},
        {">", AssertOp::Greater},
    }};
    std::optional<AssertOp> op;
    for (const auto& [word, which] : kOps) {
        if (rest.substr(pos).starts_with(word)) {
            op = which;
            pos += word.size();
            break;
        }
    }
    if (!op) return std::string(kUsage);
    while (pos < rest.size() && IsBlank(rest[pos])) ++pos;
    const std::string_view literal = rest.substr(pos);
    // The length test keeps a lone quote from serving as both opening and closing one. There are
    // no escapes, so a quote inside the string is refused.
    if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"' &&
        literal.substr(1, literal.size() - 2).find('"') == std::string_view::npos) {
        // The quotes stay in the value, so the string "5" remains distinct from the number 5.
        out.value = std::string(literal);
    } else if (literal == "true" || literal == "false" || literal == "null") {
        out.value = std::string(literal);
    } else if (auto number = ParseWhole<double>(literal); number && std::isfinite(*number)) {
        out.value = std::string(literal);
    } else {
        return "'assert' needs a number, a \"quoted string\", true, false or null to compare "
               "with, not " +
               Quote(literal);
    }
    // true, false and null can only be compared for equality. The value is not empty here, since
    // each branch that accepts one has stored at least one character.
    const bool ordered = *op != AssertOp::Equal && *op != AssertOp::NotEqual;
    if (ordered && out.value.front() != '"' && !ParseWhole<double>(literal)) {
        return "'assert' orders only numbers and strings, not " + Quote(literal);
    }
    // For "assert score >= 10" the name is "score", the value "10" and the text the whole
    // comparison. The operator travels as a number and has to be cast back to AssertOp.
    out.name = std::string(path);
    out.text = std::string(rest);
    out.numbers.push_back(static_cast<double>(*op));
    return {};
}

// One row for each command word. The parsers index args without checking, so a lowered minimum
// must be matched by a change in the parser. WaitNet and SetPref have no row, being set by the
// parsers of "wait" and "set".
constexpr std::array kCommands = {
    CommandSpec{"frames", Kind::Frames, "frames N", 1, 1, ParseFrames},
    CommandSpec{"wait", Kind::Wait, "wait S | wait net [S]", 1, 2, ParseWait},
    CommandSpec{"until", Kind::UntilPhase, "until phase N [S]", 2, 3, ParseUntil},
    CommandSpec{"press", Kind::Press, "press X Y", 2, 2, ParsePoint},
    CommandSpec{"move", Kind::Move, "move X Y", 2, 2, ParsePoint},
    CommandSpec{"release", Kind::Release, "release", 0, 0, ParseNothing},
    CommandSpec{"tap", Kind::Tap, "tap X Y", 2, 2, ParsePoint},
    CommandSpec{"drag", Kind::Drag, "drag X1 Y1 X2 Y2 S", 5, 5, ParseDrag},
    CommandSpec{"click", Kind::Click, "click NAME", 1, 1, ParseName},
    CommandSpec{"key", Kind::Key, "key K", 1, kAnyCount, ParseKey},
    CommandSpec{"type", Kind::Type, "type NAME TEXT...", 1, kAnyCount, ParseType},
    CommandSpec{"ads", Kind::Ads, "ads MODE", 1, 1, ParseAds},
    CommandSpec{"net", Kind::Net, "net MODE", 1, 1, ParseOnOff},
    CommandSpec{"bot", Kind::Bot, "bot on|off|random", 1, 1, ParseBot},
    CommandSpec{"dump", Kind::Dump, "dump [FILE]", 0, 1, ParseName},
    CommandSpec{"screenshot", Kind::Screenshot, "screenshot FILE", 1, 1, ParseName},
    CommandSpec{"scene", Kind::Scene, "scene NAME", 1, 1, ParseName},
    CommandSpec{"quit", Kind::Quit, "quit", 0, 0, ParseNothing},
    CommandSpec{"set", Kind::SetRecord, "set record.FIELD VALUE | set pref KEY VALUE", 2, kAnyCount,
                ParseSet},
    CommandSpec{"social", Kind::Social, "social MODE | social ACTION ...", 1, kAnyCount,
                ParseSocial},
    CommandSpec{"seed", Kind::Seed, "seed N", 1, 1, ParseSeed},
    CommandSpec{"assert", Kind::Assert, "assert PATH OP VALUE", 1, kAnyCount, ParseAssert},
};

// Command words are case-sensitive, unlike key names. The result points into the constant table
// and stays valid, or is null for an unknown word.
const CommandSpec* FindCommand(std::string_view word) {
    for (const CommandSpec& spec : kCommands) {
        if (spec.word == word) return &spec;
    }
    return nullptr;
}

// Gives, for example, "'press' takes 2 arguments (press X Y), got 1" or "'dump' takes at most 1
// argument (dump [FILE]), got 2".
std::string ArityError(const CommandSpec& spec, std::size_t given) {
    std::string text = Quote(spec.word) + " takes ";
    // The count read last decides between "argument" and "arguments".
    std::size_t last = spec.minArgs;
    if (spec.minArgs == spec.maxArgs) {
        text += std::to_string(spec.minArgs);
    } else if (spec.minArgs == 0) {
        text += "at most " + std::to_string(spec.maxArgs);
        last = spec.maxArgs;
    } else if (spec.maxArgs == kAnyCount) {
        text += "at least " + std::to_string(spec.minArgs);
    } else {
        text += std::to_string(spec.minArgs) + " to " + std::to_string(spec.maxArgs);
        last = spec.maxArgs;
    }
    text += last == 1 ? " argument" : " arguments";
    text += " (" + std::string(spec.usage) + "), got " + std::to_string(given);
    return text;
}

// Parses one non-blank line; returns the error text without its location.
std::string ParseLine(const Words& words, ScriptCommand& out) {
    const CommandSpec* spec = FindCommand(words.command);
    if (spec == nullptr) return "unknown command " + Quote(words.command);
    const std::size_t given = words.args.size();
    if (given < spec->minArgs || given > spec->maxArgs) return ArityError(*spec, given);
    // Set before the parser runs, because some parsers overwrite it.
    out.kind = spec->kind;
    return spec->parse(words, out);
}

// Produces the form "name:12: message".
std::string Located(std::string_view fileName, int line, std::string_view text) {
    std::string located(fileName);
    located += ':';
    located += std::to_string(line);
    located += ": ";
    located += text;
    return located;
}

}  // namespace

std::string_view ScriptCommandName(ScriptCommand::Kind kind) {
    // These two kinds have no row of their own, and the search below would end in "?". A new kind
    // set only by a parser needs a line here too.
    if (kind == Kind::WaitNet) return "wait";  // a form of "wait", parsed by its entry
    if (kind == Kind::SetPref) return "set";
    for (const CommandSpec& spec : kCommands) {
        if (spec.kind == kind) return spec.word;
    }
    return "?";
}

// The words come in table order, as views of constant text that do not expire.
std::vector<std::string_view> ScriptCommandWords() {
    std::vector<std::string_view> words;
    for (const CommandSpec& spec : kCommands) words.push_back(spec.word);
    return words;
}

ScriptParseResult ParseScript(std::string_view text, std::string_view fileName) {
    // Editors on some systems start a UTF-8 file with a byte order mark; it is not part
    // of the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    ScriptParseResult result;
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank and comment lines are counted as well, so the numbers match what an editor shows.
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline. The test avoids adding 1 to npos, which would wrap to
        // 0, remove nothing and loop forever.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

        // A "#" starts a comment wherever it stands, even inside a quoted string.
        line = TrimRight(line.substr(0, line.find('#')));
        const Words words = Split(line);
        if (words.command.empty()) continue;

        ScriptCommand command;
        command.line = lineNumber;
        // Keeps the line without indentation and comment. The characters listed are those of
        // IsBlank and must stay in step with it; a command was found, so the search succeeds.
        command.source = std::string(line.substr(line.find_first_not_of(" \t\r\v\f")));
        std::string error = ParseLine(words, command);
        if (!error.empty()) {
            // Drops the commands already parsed, so a caller cannot run the first half of a faulty
            // script.
            result.commands.clear();
            result.error = Located(fileName, lineNumber, error);
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

ScriptParseResult LoadScript(const std::filesystem::path& path) {
    const std::string fileName = path.string();
    ScriptParseResult result;
    // The overloads that take an error code do not throw. A path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        result.error = fileName + ": cannot open the script: no such file";
        return result;
    }
    // Opening a directory succeeds on some systems and only the read fails, which
    // would otherwise look like an empty script.
    if (std::filesystem::is_directory(path, ec)) {
        result.error = fileName + ": cannot open the script: it is a directory";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    if (in) contents << in.rdbuf();
    // Covers a file that exists but cannot be opened. Only the input stream is tested: copying an
    // empty file sets the fail bit on contents, and an empty script is still valid.
    if (!in || in.bad()) {
        result.error = fileName + ": cannot read the script";
        return result;
    }
    // The temporary string lives until ParseScript returns, and the commands hold their own copies
    // of the text.
    return ParseScript(contents.str(), fileName);
}

}  // namespace hb
