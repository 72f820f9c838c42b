#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// What the command line asked for. Optional fields are absent when the option was not
// given, so that the caller applies its own defaults (the clock for the seed, the XDG
// directory for the data, 1/60 s for the headless frame step, the asset search).
struct Options {
    bool headless = false;
    std::optional<std::string> scriptPath;
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> dataDir;
    int width = 540;
    int height = 960;
    std::optional<double> dt;  // Fixed frame step in seconds, in (0, 1].
    std::optional<std::filesystem::path> assetsDir;
    bool stats = false;  // Print frame statistics at exit.
    // The most log lines one dump carries (the newest of those since the last dump); absent
    // for all of them.
    std::optional<int> logLines;
    // Where the run's input is written as a script that plays it again.
    std::optional<std::filesystem::path> recordPath;
    bool help = false;
    bool version = false;

    bool operator==(const Options&) const = default;
};

// Either the options or, when the command line is wrong, one line that says why and is
// ready to print to standard error as it is.
struct ParseResult {
    std::optional<Options> options;
    std::string error;

    bool Ok() const { return options.has_value(); }
};

// The largest window side accepted by --size, in pixels. It matches the texture size
// limit of common GPUs, past which the frame could not be rendered anyway.
inline constexpr int kMaxScreenSide = 16384;

// Reads argv[1..argc-1]. -h is --help; -V and -v are --version. Both "--name value" and
// "--name=value" are accepted; when an option is given twice the later one wins. Never throws.
ParseResult ParseOptions(int argc, const char* const* argv);

// Every spelling the parser accepts, long names first in table order, then the short
// forms ("-h"); docs/automation.md is checked against it.
std::vector<std::string_view> OptionSpellings();

// The text printed for --help: every option with its meaning, and the keys.
std::string UsageText();

// The manual page (roff, section 6), made from the same tables as UsageText.
std::string ManPageText();

// The text printed for --version.
std::string VersionText();

}  // namespace hb
