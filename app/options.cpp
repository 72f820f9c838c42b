/*
 * Turns the command line into Options and prints the help, manual and version texts, with the
 * option and key tables as the common source. Each argument is looked up in the option table, and
 * the row's own function checks the value and stores it. Errors travel upward as finished text
 * lines, where an empty string means success, and the first one ends the parsing. The help and the
 * manual page walk the same rows, so an option added to the table is parsed and documented in both
 * at once.
 */
#include "app/options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "engine/number_text.h"

#ifndef HB_VERSION
#error "HB_VERSION must be defined by the build (see app/core.cmake)"
#endif

namespace hb {
namespace {

// Used for error lines and the version; the usage and manual texts spell the name out in their own
// literals, so a rename has to touch those too.
constexpr std::string_view kProgram = "huebrawl";

// Applies a value to the options; returns an empty string when the value is good, or
// the complete error line when it is not.
using Apply = std::string (*)(Options& options, std::string_view value);

// A row of the option table. valueName does double duty: it is the placeholder the help shows, and
// its being empty is what tells ParseOne not to look for a value. apply is a plain function
// pointer, so a lambda used here cannot capture anything.
struct OptionSpec {
    std::string_view name;       // With the leading dashes, as typed.
    std::string_view valueName;  // Empty for a flag that takes no value.
    std::string_view meaning;    // Help text; a newline starts a continuation line.
    Apply apply;
};

std::string Error(std::string_view text) {
    std::string line(kProgram);
    line += ": ";
    line += text;
    return line;
}

// BadValue("--dt", "a number of seconds above 0 and at most 1", "2") gives "huebrawl: --dt needs a
// number of seconds above 0 and at most 1, not '2'".
std::string BadValue(std::string_view option, std::string_view wants, std::string_view value) {
    std::string text(option);
    text += " needs ";
    text += wants;
    text += ", not '";
    text += value;
    text += "'";
    return Error(text);
}

// from_chars rather than stoi and friends: it neither throws nor skips leading spaces
// or signs, so "the whole text is the number" is one comparison.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    // Reaching the end matters as much as the error code: "12x" parses as 12 but leaves ptr on the
    // x, so it is refused.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string ApplySeed(Options& options, std::string_view value) {
    // The type is the range check: 4294967296 does not fit in 32 bits and fails to parse, so no
    // comparison follows.
    auto seed = ParseWhole<uint32_t>(value);
    if (!seed) return BadValue("--seed", "a whole number from 0 to 4294967295", value);
    options.seed = *seed;
    return {};
}

std::string ApplySize(Options& options, std::string_view value) {
    constexpr std::string_view wants = "WxH with each side from 1 to 16384 pixels";
    // The first x splits the text: "540x960" gives 540 and 960. In "1x2x3" the height text is
    // "2x3", which is not a whole number and is refused.
    const auto cross = value.find('x');
    if (cross == std::string_view::npos) return BadValue("--size", wants, value);
    auto width = ParseWhole<int>(value.substr(0, cross));
    auto height = ParseWhole<int>(value.substr(cross + 1));
    // Takes the optional itself, so a side that did not parse and one out of range end in the same
    // message; the null test has to come before the dereference.
    auto fits = [](std::optional<int> side) {
        return side && *side >= 1 && *side <= kMaxScreenSide;
    };
    if (!fits(width) || !fits(height)) return BadValue("--size", wants, value);
    options.width = *width;
    options.height = *height;
    return {};
}

std::string ApplyDt(Options& options, std::string_view value) {
    auto dt = ParseWhole<double>(value);
    // The comparison also rejects NaN; a step above one second would make every
    // timed behaviour of the game skip whole states in a single frame.
    if (!dt || !(*dt > 0.0 && *dt <= 1.0)) {
        return BadValue("--dt", "a number of seconds above 0 and at most 1", value);
    }
    options.dt = *dt;
    return {};
}

std::string ApplyLogLines(Options& options, std::string_view value) {
    // Parsed as signed so that -1 reads as a number and is then turned down by the range test.
    // Zero is accepted.
    auto lines = ParseWhole<int>(value);
    if (!lines || *lines < 0) return BadValue("--log-lines", "a whole number from 0", value);
    options.logLines = *lines;
    return {};
}

// The order of the rows is the order in the help, the manual page and OptionSpellings. Names must
// be unique, since the lookup stops at the first match. A newline in a meaning becomes an indented
// line in the help but a plain space in the manual.
constexpr std::array kSpecs = {
    OptionSpec{"--headless", "", "no window, no audio device; fixed frame step",
               [](Options& o, std::string_view) {
                   // Spelled out because a lambda with no declared return type cannot deduce one
                   // from `{}`, and Apply has to return a std::string.
                   o.headless = true;
                   return std::string();
               }},
    OptionSpec{"--script", "FILE",
               "run the commands of FILE, then keep playing (windowed) or\n"
               "exit (headless)",
               [](Options& o, std::string_view v) {
                   // Only the text is kept; whether the file exists or can be read is not checked
                   // during parsing.
                   o.scriptPath = std::string(v);
                   return std::string();
               }},
    OptionSpec{"--seed", "N",
               "seed of the game's random generator (default: from the\n"
               "clock)",
               ApplySeed},
    OptionSpec{"--data-dir", "DIR",
               "where the preference store lives (default:\n"
               "$XDG_DATA_HOME/huebrawl, else ~/.local/share/huebrawl)",
               [](Options& o, std::string_view v) {
                   o.dataDir = std::filesystem::path(v);
                   return std::string();
               }},
    OptionSpec{"--size", "WxH",
               "window / screen size in pixels, each side 1 to 16384\n"
               "(default 540x960; headless too, since layout depends on it)",
               ApplySize},
    OptionSpec{"--dt", "S",
               "fixed frame step in seconds, above 0 and at most 1\n"
               "(headless default 1/60)",
               ApplyDt},
    OptionSpec{"--assets", "DIR",
               "where the assets are (default: ../share/huebrawl/assets\n"
               "from the binary, else those of the build tree it is in)",
               [](Options& o, std::string_view v) {
                   o.assetsDir = std::filesystem::path(v);
                   return std::string();
               }},
    OptionSpec{"--log-lines", "N",
               "keep at most the newest N log lines in each dump (default:\n"
               "every line since the last dump)",
               ApplyLogLines},
    OptionSpec{"--record", "FILE",
               "write the run's input and seed to FILE as a script that\n"
               "plays the run again headless",
               [](Options& o, std::string_view v) {
                   o.recordPath = std::filesystem::path(v);
                   return std::string();
               }},
    OptionSpec{"--stats", "", "print frame statistics at exit",
               [](Options& o, std::string_view) {
                   o.stats = true;
                   return std::string();
               }},
    OptionSpec{"--help", "", "print this help and exit",
               [](Options& o, std::string_view) {
                   // Sets a flag and lets parsing go on, so a bad argument after --help is still
                   // reported as an error instead of the help being shown.
                   o.help = true;
                   return std::string();
               }},
    OptionSpec{"--version", "", "print the version and exit",
               [](Options& o, std::string_view) {
                   o.version = true;
                   return std::string();
               }},
};

// The one-letter spellings people type from habit; -v as well as -V, since both are common.
struct ShortForm {
    // Includes its dash and is compared as a whole, so -hV is an unknown option and not two
    // letters.
    std::string_view letter;
    std::string_view name;
};
// Each name must match a row of kSpecs exactly, or the letter leads to no option. Several letters
// may share a name; the help then lists them in this order, as in "-V, -v, --version".
constexpr std::array kShortForms = {
    ShortForm{"-h", "--help"},
    ShortForm{"-V", "--version"},
    ShortForm{"-v", "--version"},
};

// The keys the game answers, for --help and the manual page.
struct KeySpec {
    std::string_view keys;
    std::string_view meaning;
};
// Descriptive text only: nothing here binds a key, so a change to the keys the game handles needs
// the same change in these rows.
constexpr std::array kKeys = {
    KeySpec{"Escape", "pause menu on / off (also the pause button top right)"},
    KeySpec{"Ctrl+Q", "quit"},
    KeySpec{"F11", "fullscreen on / off"},
    KeySpec{"F12", "save a screenshot in the data directory's screenshots/"},
    KeySpec{"F1", "debug panel (for testers; also five quick taps top left)"},
    KeySpec{"A, D", "one stage back, one stage on (for testers)"},
    KeySpec{"S (held)", "restart the stage (for testers)"},
    KeySpec{"F", "spawn a fighter in your look (for testers)"},
    KeySpec{"Q", "shake the camera (for testers)"},
};

constexpr std::string_view kScriptReference = "docs/automation.md";
// Where the install rules put it, relative to the prefix (a prefix can move, so no more).
constexpr std::string_view kInstalledScriptReference = "share/doc/huebrawl/automation.md";

// A short form is first swapped for its long name, so one search of kSpecs serves both. Names must
// match in full: --head does not find --headless. The pointer refers to the constant table and
// stays valid for the whole run; null means an unknown option.
const OptionSpec* FindSpec(std::string_view name) {
    for (const ShortForm& form : kShortForms) {
        if (form.letter == name) name = form.name;
    }
    for (const OptionSpec& spec : kSpecs) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

// "-h, --help" for an option with short forms, else just its name.
std::string Spellings(const OptionSpec& spec) {
    std::string text;
    for (const ShortForm& form : kShortForms) {
        if (form.name != spec.name) continue;
        text += form.letter;
        text += ", ";
    }
    text += spec.name;
    return text;
}

// Quoted("unknown option", "--foo", " (see --help)") gives "huebrawl: unknown option '--foo' (see
// --help)".
std::string Quoted(std::string_view prefix, std::string_view arg, std::string_view suffix) {
    std::string text(prefix);
    text += " '";
    text += arg;
    text += "'";
    text += suffix;
    return Error(text);
}

// Reads the argument at index i (and its value, advancing i past it). Returns the
// error line, or an empty string when the argument was applied.
std::string ParseOne(int argc, const char* const* argv, int& i, Options& options) {
    // A null entry is read as empty text, which then fails the dash test below and is reported as
    // an unexpected argument.
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    if (!arg.starts_with("-") || arg == "-") {
        return Quoted("unexpected argument", arg, " (see --help)");
    }
    const auto equals = arg.find('=');
    // Without an equals sign the position is npos, and substr then takes the whole argument as the
    // name.
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* spec = FindSpec(name);
    if (spec == nullptr) return Quoted("unknown option", name, " (see --help)");

    if (spec->valueName.empty()) {
        // Tests for the sign and not for text after it, so "--stats=" is refused just like
        // "--stats=1".
        if (equals != std::string_view::npos) return Quoted("option", name, " takes no value");
        return spec->apply(options, {});
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
        // The split is at the first equals sign, so "--script=a=b" names the file "a=b". The index
        // stays put, as the value sits in the same argument.
        value = arg.substr(equals + 1);
    } else if (i + 1 < argc && argv[i + 1] != nullptr) {
        value = argv[i + 1];
        // "--script --headless" is far more likely a forgotten value than a file that
        // starts with dashes; such a file can still be given as --script=--name.
        if (value.starts_with("--")) {
            // Left empty so the check below reports the missing value. A single dash does not
            // count as an option here: in "--dt -1" the -1 is taken as the value, and ApplyDt
            // refuses it.
            value = {};
        } else {
            // Moves past the value so the loop in ParseOptions does not read it as the next
            // option.
            ++i;
        }
    }
    // Catches the end of the line, a following option, "--script=" and an empty argument alike, so
    // the apply functions of options with a value can count on non-empty text.
    if (value.empty()) {
        // With --dt the line becomes "huebrawl: option '--dt' needs a value (--dt S, see --help)".
        std::string suffix = " needs a value (";
        suffix += name;
        suffix += " ";
        suffix += spec->valueName;
        suffix += ", see --help)";
        return Quoted("option", name, suffix);
    }
    return spec->apply(options, value);
}

}  // namespace

// Either options or error is filled in, not both. When an option is repeated the last one wins,
// because each apply function overwrites what was there.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult result;
    if (argv == nullptr) argc = 0;
    Options options;
    // Starts past the program name. ParseOne may advance i itself when it takes the next argument
    // as a value.
    for (int i = 1; i < argc; ++i) {
        std::string error = ParseOne(argc, argv, i, options);
        if (!error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    // Handed over only after the whole line has passed, so a caller does not get half-applied
    // options along with an error.
    result.options = std::move(options);
    return result;
}

// The long names first, then the letters, without value placeholders. The views point into
// constant tables, so they stay valid after the call.
std::vector<std::string_view> OptionSpellings() {
    std::vector<std::string_view> spellings;
    for (const OptionSpec& spec : kSpecs) spellings.push_back(spec.name);
    for (const ShortForm& form : kShortForms) spellings.push_back(form.letter);
    return spellings;
}

std::string UsageText() {
    // Where the meanings start. The widest left part, "  -V, -v, --version", is 19 characters and
    // with two spaces of gap fills these 21 exactly.
    constexpr std::size_t kColumn = 21;
    std::string text = "Usage: huebrawl [options]\n\n";
    text += "Plays Huebrawl in a window, or headless, optionally driven by a script.\n\n";
    text += "Options:\n";
    for (const OptionSpec& spec : kSpecs) {
        std::string left = "  ";
        left += Spellings(spec);
        if (!spec.valueName.empty()) {
            left += " ";
            left += spec.valueName;
        }
        // Pads to the column but keeps at least two spaces. "  --dt S" grows from 8 characters to
        // 21; a left part over 19 would push its first line right while its continuation lines
        // stayed at the column.
        left.resize(std::max(left.size() + 2, kColumn), ' ');
        text += left;
        // Continuation lines of a meaning line up under its first line.
        for (char c : spec.meaning) {
            text += c;
            if (c == '\n') text.append(kColumn, ' ');
        }
        text += '\n';
    }
    text += "\nOptions taking a value accept both --name value and --name=value.\n";
    text += "Exit status: 0 after a script that ran to its end, 2 for a bad command line,\n";
    text += "3 for a script error, 1 for anything else.\n";
    text += "\nKeys:\n";
    for (const KeySpec& key : kKeys) {
        std::string left = "  ";
        left += key.keys;
        left.resize(std::max(left.size() + 2, kColumn), ' ');
        text += left;
        // Added as it stands, unlike an option's meaning, so a newline in a key's text would not
        // be indented.
        text += key.meaning;
        text += '\n';
    }
    text += "\nScript commands (frames, tap, drag, key, dump, screenshot, ...) are described in\n";
    text += kScriptReference;
    text += " of the sources; an install keeps it as\n";
    text += kInstalledScriptReference;
    text += " under its prefix.\n";
    return text;
}

namespace {

// Text as roff reads it: a backslash or a dash would otherwise be an escape or a hyphen, and
// a line starting with a dot or a quote a request.
std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            // The roff escape that prints a backslash.
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (c == '\n') {
            // Keeps an option's meaning on a single input line; roff fills and breaks the text
            // itself.
            out += ' ';
        } else {
            out += c;
        }
    }
    // \& prints nothing but stops the dot or quote from being the first character. Looking at the
    // front is enough, because the loop has already removed the newlines and no later line can
    // start.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

}  // namespace

std::string ManPageText() {
    // Section 6 is the manual's section for games.
    std::string text = ".TH HUEBRAWL 6 \"\" \"";
    text += VersionText();
    text += "\" \"Games\"\n";
    text += ".SH NAME\nhuebrawl \\- throw balls, win the crowd, brawl\n";
    text += ".SH SYNOPSIS\n.B huebrawl\n[\\fIoptions\\fR]\n";
    text += ".SH DESCRIPTION\n";
    // Literal prose skips Roff, so dashes and backslashes in it must be escaped by hand, as the
    // next paragraph does for --headless.
    text +=
        "A crowd of grey fighters stands on stacked boxes. You throw red balls, an AI "
        "opponent throws green ones; every fighter hit takes the thrower's colour and lines "
        "up on that side. When no grey fighter is left, the two sides fight it out.\n";
    text +=
        ".PP\nWithout options the game opens a window. With \\fB\\-\\-headless\\fR it runs "
        "without a window or audio, driven by a script.\n";
    text += ".SH OPTIONS\n";
    for (const OptionSpec& spec : kSpecs) {
        // .TP takes the next line as the tag and what follows as its indented text, so the
        // spelling and its value name share one line and the meaning gets its own.
        text += ".TP\n\\fB";
        // Only the table text goes through Roff; passing the finished line would escape the font
        // changes around it as well. "-h, --help" comes out as "\-h, \-\-help".
        text += Roff(Spellings(spec));
        text += "\\fR";
        if (!spec.valueName.empty()) {
            text += " \\fI";
            text += Roff(spec.valueName);
            text += "\\fR";
        }
        text += '\n';
        text += Roff(spec.meaning);
        text += '\n';
    }
    text +=
        ".PP\nOptions taking a value accept both \\fB\\-\\-name\\fR \\fIvalue\\fR and "
        "\\fB\\-\\-name=\\fR\\fIvalue\\fR.\n";
    text += ".SH KEYS\n";
    for (const KeySpec& key : kKeys) {
        text += ".TP\n.B ";
        text += Roff(key.keys);
        text += '\n';
        text += Roff(key.meaning);
        text += '\n';
    }
    text +=
        ".SH EXIT STATUS\n0 after a script that ran to its end, 2 for a bad command line, 3 "
        "for a script error, 1 for anything else.\n";
    text += ".SH FILES\n.TP\n.I $XDG_DATA_HOME/huebrawl/prefs.sqlite\n";
    text += "the saved progress (\\fI~/.local/share/huebrawl\\fR when XDG_DATA_HOME is unset)\n";
    text += ".SH SEE ALSO\nThe script commands are described in \\fI";
    text += Roff(kScriptReference);
    text += "\\fR of the game's sources, installed as \\fI";
    text += Roff(kInstalledScriptReference);
    text += "\\fR under the prefix.\n";
    return text;
}

// Also goes into the manual page's header, so the page and --version show the same text.
std::string VersionText() {
    std::string text(kProgram);
    text += " ";
    text += HB_VERSION;
    return text;
}

}  // namespace hb
