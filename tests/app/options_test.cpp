/*
 * Checks the command-line parser and the texts that describe it, calling both directly without
 * starting the game. Tables of argument lists go through one helper that puts a program name in
 * front. Good rows are compared with a whole expected Options value and bad rows with the exact
 * error line. The last tests tie the usage text and the manual page to what the parser accepts, so
 * an option has to be parsed and described in both places to pass.
 */
#include "app/options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace hb {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

using Args = std::vector<const char*>;

// Builds a real argv (program name first) so that the parser sees what main() sees.
ParseResult Parse(const Args& args) {
    std::vector<const char*> argv = {"huebrawl"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The array has no null pointer after its last argument, unlike the one main() receives, so
    // the parser has to stop at the count it is given.
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Labels a table row in failure messages. Each argument is followed by a space, the last one too,
// so the result is for reading and not for comparing.
std::string Join(const Args& args) {
    std::string joined;
    for (const char* arg : args) joined += std::string(arg) + " ";
    return joined;
}

TEST(ParseOptions, NoArgumentsGiveTheDefaults) {
    ParseResult result = Parse({});
    // Has to stop the test on failure, since the next line dereferences the options, which a
    // failed parse need not hold.
    ASSERT_TRUE(result.Ok()) << result.error;
    const Options& o = *result.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.scriptPath || o.seed || o.dataDir || o.dt || o.assetsDir);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_FALSE(o.stats || o.help || o.version);

    // A missing argv is treated as an empty command line rather than a crash.
    EXPECT_TRUE(ParseOptions(0, nullptr).Ok());
}

TEST(ParseOptions, GoodCommandLines) {
    struct Case {
        Args args;
        Options expected;
    };
    // Starts from default Options and applies one change, so a row states only the fields its
    // arguments should alter and the rest are still checked against their defaults.
    auto with = [](auto change) {
        Options o;
        change(o);
        return o;
    };
    // The rows sit on the edges of the ranges: 4294967295 is the largest 32-bit seed, 1x16384 has
    // the smallest and the largest side, and a dt of 1 is still allowed. Giving --seed 1 and then
    // --seed 2 leaves 2, so the last one wins.
    const std::vector<Case> cases = {
        {{"--headless"}, with([](Options& o) { o.headless = true; })},
        {{"--script", "a.txt"}, with([](Options& o) { o.scriptPath = "a.txt"; })},
        {{"--script=a.txt"}, with([](Options& o) { o.scriptPath = "a.txt"; })},
        // Only the first '=' separates the name; a value may hold more of them, and
        // the = form is how a value that starts with dashes is given.
        {{"--script=a=b.txt"}, with([](Options& o) { o.scriptPath = "a=b.txt"; })},
        {{"--script=--odd"}, with([](Options& o) { o.scriptPath = "--odd"; })},
        {{"--seed", "0"}, with([](Options& o) { o.seed = 0u; })},
        {{"--seed=4294967295"}, with([](Options& o) { o.seed = 4294967295u; })},
        {{"--seed", "1", "--seed", "2"}, with([](Options& o) { o.seed = 2u; })},
        {{"--data-dir", "/tmp/hb data"}, with([](Options& o) { o.dataDir = "/tmp/hb data"; })},
        {{"--assets=../assets"}, with([](Options& o) { o.assetsDir = "../assets"; })},
        {{"--size", "1080x1920"}, with([](Options& o) { o.width = 1080, o.height = 1920; })},
        {{"--size=1x16384"}, with([](Options& o) { o.width = 1, o.height = 16384; })},
        {{"--dt", "1"}, with([](Options& o) { o.dt = 1.0; })},
        {{"--dt=0.005"}, with([](Options& o) { o.dt = 0.005; })},
        {{"--stats"}, with([](Options& o) { o.stats = true; })},
        {{"--log-lines", "0"}, with([](Options& o) { o.logLines = 0; })},
        {{"--log-lines=500"}, with([](Options& o) { o.logLines = 500; })},
        {{"--help"}, with([](Options& o) { o.help = true; })},
        {{"--version"}, with([](Options& o) { o.version = true; })},
        // The one-letter habits.
        {{"-h"}, with([](Options& o) { o.help = true; })},
        {{"-V"}, with([](Options& o) { o.version = true; })},
        {{"-v"}, with([](Options& o) { o.version = true; })},
        {{"--headless", "--script", "s.txt", "--seed=7", "--size", "300x400", "--dt", "0.02",
          "--stats"},
         with([](Options& o) {
             o.headless = true, o.scriptPath = "s.txt", o.seed = 7u;
             o.width = 300, o.height = 400, o.dt = 0.02, o.stats = true;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Join(c.args));
        ParseResult result = Parse(c.args);
        ASSERT_TRUE(result.Ok()) << result.error;
        // Compares every field that Options' equality covers, so an option that also disturbs
        // another of them fails its row. The values are not spelled out here, and the trace tells
        // which row it was.
        EXPECT_TRUE(*result.options == c.expected);
    }
}

TEST(ParseOptions, BadCommandLinesGiveOneLineThatSaysWhy) {
    // These three prefixes end just before the offending value, and each row adds it in quotes as
    // it was typed, so ' 12' keeps its leading space.
    const std::string seed = "huebrawl: --seed needs a whole number from 0 to 4294967295, not ";
    const std::string size =
        "huebrawl: --size needs WxH with each side from 1 to 16384 pixels, not ";
    const std::string dt = "huebrawl: --dt needs a number of seconds above 0 and at most 1, not ";
    struct Case {
        Args args;
        std::string error;
    };
    // Several rows are one step outside a range: 4294967296 for the seed, 16385 for a side. 0x5 is
    // a width of 0, not a hexadecimal number, and 1e999 is too large for a double. After --script,
    // the argument --headless counts as a missing value, while -1 after --seed is taken as the
    // value and then refused for its range.
    const std::vector<Case> cases = {
        {{"--foo"}, "huebrawl: unknown option '--foo' (see --help)"},
        {{"--foo=1"}, "huebrawl: unknown option '--foo' (see --help)"},
        {{"-x"}, "huebrawl: unknown option '-x' (see --help)"},
        {{"-H"}, "huebrawl: unknown option '-H' (see --help)"},
        {{"-h=1"}, "huebrawl: option '-h' takes no value"},
        {{"--headless", "--bogus"}, "huebrawl: unknown option '--bogus' (see --help)"},
        {{"run.txt"}, "huebrawl: unexpected argument 'run.txt' (see --help)"},
        {{"-"}, "huebrawl: unexpected argument '-' (see --help)"},
        {{"--headless=yes"}, "huebrawl: option '--headless' takes no value"},
        {{"--seed"}, "huebrawl: option '--seed' needs a value (--seed N, see --help)"},
        {{"--script="}, "huebrawl: option '--script' needs a value (--script FILE, see --help)"},
        {{"--script", "--headless"},
         "huebrawl: option '--script' needs a value (--script FILE, see --help)"},
        {{"--seed", "abc"}, seed + "'abc'"},
        {{"--seed", "-1"}, seed + "'-1'"},
        {{"--seed", "4294967296"}, seed + "'4294967296'"},
        {{"--seed", "12abc"}, seed + "'12abc'"},
        {{"--seed", " 12"}, seed + "' 12'"},
        {{"--seed", "+12"}, seed + "'+12'"},
        {{"--size", "10"}, size + "'10'"},
        {{"--size", "0x5"}, size + "'0x5'"},
        {{"--size", "99999x1"}, size + "'99999x1'"},
        {{"--size", "16385x10"}, size + "'16385x10'"},
        {{"--size", "540x"}, size + "'540x'"},
        {{"--size", "x960"}, size + "'x960'"},
        {{"--size", "-5x5"}, size + "'-5x5'"},
        {{"--size", "540x960x2"}, size + "'540x960x2'"},
        {{"--size", "99999999999x1"}, size + "'99999999999x1'"},
        {{"--dt", "0"}, dt + "'0'"},
        {{"--dt", "-0.1"}, dt + "'-0.1'"},
        {{"--dt", "1.5"}, dt + "'1.5'"},
        {{"--dt", "nan"}, dt + "'nan'"},
        {{"--dt", "inf"}, dt + "'inf'"},
        {{"--dt", "1/60"}, dt + "'1/60'"},
        {{"--dt", "1e999"}, dt + "'1e999'"},
        {{"--log-lines", "-1"}, "huebrawl: --log-lines needs a whole number from 0, not '-1'"},
        {{"--log-lines", "ten"}, "huebrawl: --log-lines needs a whole number from 0, not 'ten'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Join(c.args));
        ParseResult result = Parse(c.args);
        // A row that parses by mistake is reported and the loop goes on, because nothing below
        // reads the options.
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(UsageText, ListsEveryOptionTheParserAcceptsWithinEightyColumns) {
    const std::string usage = UsageText();
    // Each option of the command line with a value it accepts.
    const std::vector<Args> options = {
        {"--headless"},    {"--script", "f"}, {"--seed", "1"},      {"--data-dir", "d"},
        {"--size", "2x2"}, {"--dt", "0.5"},   {"--assets", "a"},    {"--stats"},
        {"--help"},        {"--version"},     {"--log-lines", "9"}, {"--record", "r"},
    };
    const std::string man = ManPageText();
    // The manual page is made from the same tables, its dashes escaped for roff.
    auto roff = [](std::string_view text) {
        std::string out;
        // Turns -h, --help into \-h, \-\-help. Both branches build a string so that the
        // conditional has a single type.
        for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option[0]);
        // Proves that the sample is accepted before its description is looked for. The list is
        // written by hand, so a new option is covered only once it is added there.
        EXPECT_TRUE(Parse(option).Ok());
        // At the start of its line, after any one-letter forms.
        EXPECT_THAT(usage,
                    MatchesRegex(std::string("(.|\n)*\n  (-., )*") + option[0] + " (.|\n)*"));
        // The \fR that ends the bold type must follow the name directly, so a longer option that
        // merely begins with this name does not match.
        EXPECT_THAT(man, HasSubstr(roff(option[0]) + "\\fR"));
    }
    EXPECT_THAT(usage, HasSubstr("\n  -h, --help "));
    EXPECT_THAT(usage, HasSubstr("\n  -V, -v, --version "));
    EXPECT_THAT(man, HasSubstr(".TP\n\\fB" + roff("-h, --help") + "\\fR\n"));
    EXPECT_THAT(man, HasSubstr(".TP\n\\fB" + roff("-V, -v, --version") + "\\fR\n"));
    // The keys, and where the script commands are described.
    for (const char* key : {"F11", "F12", "F1"}) {
        // The space after the key keeps F1 from being satisfied by the F11 or F12 line; in the
        // manual page the line's end does the same.
        EXPECT_THAT(usage, HasSubstr(std::string("\n  ") + key + " "));
        EXPECT_THAT(man, HasSubstr(std::string(".TP\n.B ") + key + "\n"));
    }
    EXPECT_THAT(usage, HasSubstr("docs/automation.md"));
    // Where an installed game's reader finds it: the install rules put it there.
    EXPECT_THAT(usage, HasSubstr("share/doc/huebrawl/automation.md"));
    EXPECT_THAT(man, HasSubstr(roff("share/doc/huebrawl/automation.md")));
    EXPECT_THAT(man, HasSubstr(".TH HUEBRAWL 6"));
    std::istringstream lines(usage);
    // The length leaves out the newline and counts bytes: 80 passes and 81 fails, printing the
    // line.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(VersionText, NamesTheProgramAndItsVersion) {
    // The pattern must match the whole text, so 1.2.3 after the name passes, while 1.2, a suffix
    // or a trailing newline fails.
    EXPECT_THAT(VersionText(), MatchesRegex("huebrawl [0-9]+\\.[0-9]+\\.[0-9]+"));
}

}  // namespace
}  // namespace hb
