#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace hb::test {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(HB_TEST_ASSETS).parent_path() / "docs" / "automation.md";

// The lines of one "## title" section of the reference, up to the next "## ".
std::vector<std::string> Section(const std::string& title) {
    std::ifstream in(kReference);
    EXPECT_TRUE(in) << "cannot read " << kReference;
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inside = line == "## " + title;
        if (inside) lines.push_back(line);
    }
    EXPECT_FALSE(lines.empty()) << kReference << " has no section '## " << title << "'";
    return lines;
}

// The first word of each `code` span in the first column of the section's table rows:
// "| `press X Y` / `move X Y` / `release` | ..." names press, move and release.
std::set<std::string> TableWords(const std::vector<std::string>& lines) {
    static const std::regex kSpan("`([^` ]+)[^`]*`");
    std::set<std::string> words;
    for (const std::string& line : lines) {
        if (!line.starts_with("| `")) continue;
        const std::string first = line.substr(0, line.find(" | ", 1));
        for (std::sregex_iterator it(first.begin(), first.end(), kSpan), end; it != end; ++it) {
            words.insert((*it)[1]);
        }
    }
    return words;
}

std::set<std::string> Known(const std::vector<std::string_view>& names) {
    return {names.begin(), names.end()};
}

std::string Missing(const std::set<std::string>& from, const std::set<std::string>& in) {
    std::string missing;
    for (const std::string& word : from) {
        if (!in.contains(word)) missing += " " + word;
    }
    return missing;
}

// Every command the script parser knows is in the reference's table, and the table names
// none it does not know.
TEST(AutomationReference, ListsExactlyTheScriptCommandsTheParserKnows) {
    const std::set<std::string> documented = TableWords(Section("Script commands"));
    const std::set<std::string> known = Known(ScriptCommandWords());
    EXPECT_EQ(Missing(known, documented), "") << "commands missing from " << kReference;
    EXPECT_EQ(Missing(documented, known), "") << "documented commands the parser does not know";
}

// The same for the command line: the option table, short forms included.
TEST(AutomationReference, ListsExactlyTheOptionsTheCommandLineKnows) {
    const std::set<std::string> documented = TableWords(Section("Command line"));
    const std::set<std::string> known = Known(OptionSpellings());
    EXPECT_EQ(Missing(known, documented), "") << "options missing from " << kReference;
    EXPECT_EQ(Missing(documented, known), "") << "documented options the parser does not know";
}

// The reading itself: a table row with several spans, prose outside a table and other
// sections are told apart, so a mismatch above is the reference's or the code's.
TEST(AutomationReference, TableWordsReadsTheFirstColumnOnly) {
    const std::vector<std::string> lines = {
        "| command | effect |",
        "| `press X Y` / `move X Y` / `release` | like `tap X Y` |",
        "The `wait` command is prose, not a row.",
        "| `--help`, `-h` | print the usage |",
    };
    EXPECT_EQ(TableWords(lines),
              (std::set<std::string>{"--help", "-h", "move", "press", "release"}));
}

}  // namespace
}  // namespace hb::test
