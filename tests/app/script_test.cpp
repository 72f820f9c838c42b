/*
 * Pins down the script language: what each line parses to, the exact wording of its errors, and
 * how a script is loaded from a file. Most tests are tables of one-line scripts run through
 * ParseScript, where a row states either the fields of the single command expected or the error
 * expected. Separate tests cover line counting over several lines, empty scripts and the way from
 * a command kind to its word and back. The LoadScript tests write real files into a temporary
 * directory and check that errors begin with the file's path.
 */
#include "app/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hb {
namespace {

using Kind = ScriptCommand::Kind;

// Every row must give exactly one command. Rows at the edge of a range, such as "frames 0" and
// "frames 2147483647", are the last accepted values; their refused neighbours are in the table of
// bad lines.
TEST(ParseScript, GoodLines) {
    struct Case {
        std::string line;
        Kind kind;
        // All numeric arguments in script order, with a left-out timeout filled in by the parser:
        // "until phase 3" gives {3, kDefaultPhaseTimeout}, and "until phase 8 2.5" gives {8, 2.5}.
        std::vector<double> numbers;
        // The word that selects something: a control, a key, a mode, a file or a scene. It is
        // empty for commands that have none, and for a plain "dump".
        std::string name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"frames 10", Kind::Frames, {10}, "", ""},
        {"frames 0", Kind::Frames, {0}, "", ""},
        {"frames 2147483647", Kind::Frames, {2147483647.0}, "", ""},
        {"wait 1.5", Kind::Wait, {1.5}, "", ""},
        {"wait 0", Kind::Wait, {0}, "", ""},
        {"wait net", Kind::WaitNet, {kDefaultNetTimeout}, "", ""},
        {"wait net 2.5", Kind::WaitNet, {2.5}, "", ""},
        {"until phase 3", Kind::UntilPhase, {3, kDefaultPhaseTimeout}, "", ""},
        {"until phase 8 2.5", Kind::UntilPhase, {8, 2.5}, "", ""},
        {"until phase 0 0", Kind::UntilPhase, {0, 0}, "", ""},
        {"press 10 20.5", Kind::Press, {10, 20.5}, "", ""},
        // The pointer may leave the window, as a real drag can.
        {"move -5 1e3", Kind::Move, {-5, 1000}, "", ""},
        {"release", Kind::Release, {}, "", ""},
        {"tap 270 480", Kind::Tap, {270, 480}, "", ""},
        {"drag 10 20 30 40 0.5", Kind::Drag, {10, 20, 30, 40, 0.5}, "", ""},
        {"click victoryPanel", Kind::Click, {}, "victoryPanel", ""},
        {"key a", Kind::Key, {}, "a", ""},
        {"key z", Kind::Key, {}, "z", ""},
        {"key space", Kind::Key, {}, "space", ""},
        {"key escape", Kind::Key, {}, "escape", ""},
        {"key f1", Kind::Key, {}, "f1", ""},
        {"key f12", Kind::Key, {}, "f12", ""},
        // Any case, read as lower case.
        {"key F12", Kind::Key, {}, "f12", ""},
        {"key A", Kind::Key, {}, "a", ""},
        {"key Escape", Kind::Key, {}, "escape", ""},
        // The text keeps its inner spacing but not the blanks around it.
        {"type nameField  Pebble Jig   the Great  ",
         Kind::Type,
         {},
         "nameField",
         "Pebble Jig   the Great"},
        {"type nameField", Kind::Type, {}, "nameField", ""},
        {"type nameField hi # a comment", Kind::Type, {}, "nameField", "hi"},
        {"ads reward", Kind::Ads, {}, "reward", ""},
        {"ads close", Kind::Ads, {}, "close", ""},
        {"ads fail", Kind::Ads, {}, "fail", ""},
        {"ads none", Kind::Ads, {}, "none", ""},
        {"net on", Kind::Net, {}, "on", ""},
        {"net off", Kind::Net, {}, "off", ""},
        {"bot on", Kind::Bot, {}, "on", ""},
        {"bot off", Kind::Bot, {}, "off", ""},
        {"dump", Kind::Dump, {}, "", ""},
        {"dump state.json", Kind::Dump, {}, "state.json", ""},
        {"screenshot shot.png", Kind::Screenshot, {}, "shot.png", ""},
        {"scene Gameplay1", Kind::Scene, {}, "Gameplay1", ""},
        {"quit", Kind::Quit, {}, "", ""},
        {"\t frames\t3  # run a little", Kind::Frames, {3}, "", ""},
    };
    for (const Case& c : cases) {
        // Adds the script line to any failure below, which would otherwise not tell which row it
        // came from.
        SCOPED_TRACE(c.line);
        ScriptParseResult result = ParseScript(c.line, "t.txt");
        // A fatal check, because the code below indexes the first command. It leaves the whole
        // test, so the rows after a line that fails to parse are not tried.
        ASSERT_TRUE(result.Ok()) << result.error;
        ASSERT_EQ(result.commands.size(), 1u);
        const ScriptCommand& command = result.commands[0];
        EXPECT_EQ(command.kind, c.kind);
        // Each row is a script of one line, and lines are counted from 1.
        EXPECT_EQ(command.line, 1);
        // Comparing whole vectors also catches a number too many or too few.
        EXPECT_EQ(command.numbers, c.numbers);
        EXPECT_EQ(command.name, c.name);
        EXPECT_EQ(command.text, c.text);
    }
}

// The testers' commands: what each keeps for the runner, and SDL's key names in any case.
TEST(ParseScript, TestersCommands) {
    // Like the table above with one more field, since some of these commands carry three separate
    // pieces of text.
    struct Case {
        std::string line;
        Kind kind;
        std::vector<double> numbers;
        std::string name;
        std::string text;
        // The last piece: the right side of an assert, or the second address of "social invite".
        // It is empty for the other commands.
        std::string value;
    };
    // An assert is spread over all the fields. "assert battle.red>=3" keeps the operator
    // GreaterEqual as a number, "battle.red" as the name, the whole condition "battle.red>=3" as
    // the text and "3" as the value. The row also shows that no blanks are needed around the
    // operator and that ">=" is not taken for ">". Quotes stay on strings in "set record" and
    // assert, so "\"X Y\"" can still be told from a number or a word. In key names, a run of
    // blanks becomes one: "Left  Ctrl" is read as "left ctrl".
    const std::vector<Case> cases = {
        {"set record.money 500", Kind::SetRecord, {}, "money", "500", ""},
        {"set record.itemIndices.3 2", Kind::SetRecord, {}, "itemIndices.3", "2", ""},
        {"set record.itemIndices [1, 2, 3, 4]",
         Kind::SetRecord,
         {},
         "itemIndices",
         "[1, 2, 3, 4]",
         ""},
        {"set record.playerName \"Pebble Jig\"",
         Kind::SetRecord,
         {},
         "playerName",
         "\"Pebble Jig\"",
         ""},
        {"set pref volume 0.5", Kind::SetPref, {}, "volume", "0.5", ""},
        {"set pref greeting  hello  there # said",
         Kind::SetPref,
         {},
         "greeting",
         "hello  there",
         ""},
        {"social on", Kind::Social, {}, "on", "", ""},
        {"social decline", Kind::Social, {}, "decline", "", ""},
        {"social offline", Kind::Social, {}, "offline", "", ""},
        {"social login", Kind::Social, {}, "login", "", ""},
        {"social share  good  game # the message", Kind::Social, {}, "share", "good  game", ""},
        {"social share", Kind::Social, {}, "share", "", ""},
        {"social invite https://g", Kind::Social, {}, "invite", "https://g", ""},
        {"social invite https://g https://p", Kind::Social, {}, "invite", "https://g", "https://p"},
        {"seed 0", Kind::Seed, {0}, "", "", ""},
        {"seed 4294967295", Kind::Seed, {4294967295.0}, "", "", ""},
        {"assert phase == 4",
         Kind::Assert,
         {static_cast<double>(AssertOp::Equal)},
         "phase",
         "phase == 4",
         "4"},
        {"assert battle.red>=3",
         Kind::Assert,
         {static_cast<double>(AssertOp::GreaterEqual)},
         "battle.red",
         "battle.red>=3",
         "3"},
        {"assert record.money > 100",
         Kind::Assert,
         {static_cast<double>(AssertOp::Greater)},
         "record.money",
         "record.money > 100",
         "100"},
        {"assert opponent.name != \"X Y\"",
         Kind::Assert,
         {static_cast<double>(AssertOp::NotEqual)},
         "opponent.name",
         "opponent.name != \"X Y\"",
         "\"X Y\""},
        {"assert battle.fighters.0.color <= -1.5",
         Kind::Assert,
         {static_cast<double>(AssertOp::LessEqual)},
         "battle.fighters.0.color",
         "battle.fighters.0.color <= -1.5",
         "-1.5"},
        {"assert battle.falling == false",
         Kind::Assert,
         {static_cast<double>(AssertOp::Equal)},
         "battle.falling",
         "battle.falling == false",
         "false"},
        {"assert scene < \"Z\"",
         Kind::Assert,
         {static_cast<double>(AssertOp::Less)},
         "scene",
         "scene < \"Z\"",
         "\"Z\""},
        {"key Return", Kind::Key, {}, "return", "", ""},
        {"key Space", Kind::Key, {}, "space", "", ""},
        {"key Backspace", Kind::Key, {}, "backspace", "", ""},
        {"key Left", Kind::Key, {}, "left", "", ""},
        {"key RIGHT", Kind::Key, {}, "right", "", ""},
        {"key up", Kind::Key, {}, "up", "", ""},
        {"key Down", Kind::Key, {}, "down", "", ""},
        // SDL's other names too, though the game reads none of them.
        {"key F13", Kind::Key, {}, "f13", "", ""},
        {"key Tab", Kind::Key, {}, "tab", "", ""},
        {"key Left  Ctrl", Kind::Key, {}, "left ctrl", "", ""},
        {"key KEYPAD 1", Kind::Key, {}, "keypad 1", "", ""},
        {"key ]", Kind::Key, {}, "]", "", ""},
        {"key PrintScreen", Kind::Key, {}, "printscreen", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptParseResult result = ParseScript(c.line, "t.txt");
        ASSERT_TRUE(result.Ok()) << result.error;
        // Guards the index below, as in the test above.
        ASSERT_EQ(result.commands.size(), 1u);
        const ScriptCommand& command = result.commands[0];
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.numbers, c.numbers);
        EXPECT_EQ(command.name, c.name);
        EXPECT_EQ(command.text, c.text);
        // The value stays as written, quotes included, so the comparison is between strings even
        // where it looks like a number.
        EXPECT_EQ(command.value, c.value);
    }
}

// The messages are compared in full, so rewording one in the parser means changing its row here. A
// row holds the message without the "t.txt:1: " that the loop puts in front.
TEST(ParseScript, BadLinesNameTheFileTheLineAndTheFault) {
    // The openings that several rows share. A row adds the refused word in quotes, so "frames 1.5"
    // expects this text followed by '1.5'.
    const std::string frames = "'frames' needs a whole number from 0 to 2147483647 for N, not ";
    const std::string phase = "'until phase' needs a whole number from 0 to 8 for N, not ";
    const std::string assertUsage =
        "'assert' is written 'assert PATH OP VALUE' with OP one of == != < <= > >=";
    // This one is an ending: it follows the quoted key name.
    const std::string keys =
        " (keys: SDL's key names, such as a, f12, escape, left ctrl, keypad 1)";
    struct Case {
        std::string line;
        std::string error;
    };
    // Command words must be in lower case, unlike key names, so "Frames 10" is unknown. Words that
    // C's own number parsing would take, such as "nan", "inf" and "0x10", must be refused. "frames
    // 2147483648" is one past the limit, and the row of twenty nines does not fit in 64 bits
    // either. Counts include the fixed words: "until phase 1 2 3" has 4 arguments. "wait 1 2" has
    // a count that "wait" allows in general, so it gets a message about its two forms instead.
    const std::vector<Case> cases = {
        {"jump", "unknown command 'jump'"},
        {"Frames 10", "unknown command 'Frames'"},
        {"frames", "'frames' takes 1 argument (frames N), got 0"},
        {"frames 1 2", "'frames' takes 1 argument (frames N), got 2"},
        {"frames -1", frames + "'-1'"},
        {"frames 1.5", frames + "'1.5'"},
        {"frames ten", frames + "'ten'"},
        {"frames 2147483648", frames + "'2147483648'"},
        {"frames 99999999999999999999", frames + "'99999999999999999999'"},
        {"wait -0.5", "'wait' needs a number of seconds, 0 or more, for S, not '-0.5'"},
        {"wait nan", "'wait' needs a number of seconds, 0 or more, for S, not 'nan'"},
        {"wait inf", "'wait' needs a number of seconds, 0 or more, for S, not 'inf'"},
        {"wait", "'wait' takes 1 to 2 arguments (wait S | wait net [S]), got 0"},
        {"wait 1 2", "'wait' takes 1 argument (wait S), or is written 'wait net [S]'"},
        {"wait net soon", "'wait net' needs a number of seconds, 0 or more, for S, not 'soon'"},
        {"until 3", "'until' takes 2 to 3 arguments (until phase N [S]), got 1"},
        {"until phase 1 2 3", "'until' takes 2 to 3 arguments (until phase N [S]), got 4"},
        {"until stage 3", "'until' is written 'until phase N [S]'"},
        {"until phase 9", phase + "'9'"},
        {"until phase -1", phase + "'-1'"},
        {"until phase 2 -1", "'until phase' needs a number of seconds, 0 or more, for S, not '-1'"},
        {"press 10", "'press' takes 2 arguments (press X Y), got 1"},
        {"press 10 y", "'press' needs a number for Y, not 'y'"},
        {"move 0x10 5", "'move' needs a number for X, not '0x10'"},
        {"tap nan 1", "'tap' needs a number for X, not 'nan'"},
        {"release now", "'release' takes 0 arguments (release), got 1"},
        {"drag 1 2 3 4", "'drag' takes 5 arguments (drag X1 Y1 X2 Y2 S), got 4"},
        {"drag 1 2 x 4 1", "'drag' needs a number for X2, not 'x'"},
        {"drag 1 2 3 4 -1", "'drag' needs a number of seconds, 0 or more, for S, not '-1'"},
        {"click", "'click' takes 1 argument (click NAME), got 0"},
        {"click play button", "'click' takes 1 argument (click NAME), got 2"},
        {"key", "'key' takes at least 1 argument (key K), got 0"},
        {"key F25", "'key' does not know the key 'F25'" + keys},
        {"key f0", "'key' does not know the key 'f0'" + keys},
        {"key f01", "'key' does not know the key 'f01'" + keys},
        {"key enter", "'key' does not know the key 'enter'" + keys},
        {"key ab", "'key' does not know the key 'ab'" + keys},
        {"key Left  Banana", "'key' does not know the key 'Left  Banana'" + keys},
        {"type", "'type' takes at least 1 argument (type NAME TEXT...), got 0"},
        {"ads", "'ads' takes 1 argument (ads MODE), got 0"},
        {"ads maybe", "'ads' needs one of reward, close, fail, none, not 'maybe'"},
        {"net flaky", "'net' needs one of on, off, not 'flaky'"},
        {"bot yes", "'bot' needs one of on, off, random, not 'yes'"},
        {"dump a.json b.json", "'dump' takes at most 1 argument (dump [FILE]), got 2"},
        {"screenshot", "'screenshot' takes 1 argument (screenshot FILE), got 0"},
        {"scene", "'scene' takes 1 argument (scene NAME), got 0"},
        {"quit now", "'quit' takes 0 arguments (quit), got 1"},
        {"set money 5",
         "'set' is written 'set record.FIELD VALUE' or 'set pref KEY VALUE', not "
         "'set money'"},
        {"set record. 5",
         "'set' is written 'set record.FIELD VALUE' or 'set pref KEY VALUE', not "
         "'set record.'"},
        {"set record.money",
         "'set' takes at least 2 arguments (set record.FIELD VALUE | set pref "
         "KEY VALUE), got 1"},
        {"set pref volume", "'set pref' is written 'set pref KEY VALUE'"},
        {"social maybe",
         "'social' needs one of on, decline, offline, login, logout, publish, share, invite, not "
         "'maybe'"},
        {"social login now",
         "'social login' takes nothing more (only 'social share' and "
         "'social invite' do)"},
        {"social invite", "'social invite' is written 'social invite URL [IMAGE_URL]'"},
        {"seed -1", "'seed' needs a whole number from 0 to 4294967295 for N, not '-1'"},
        {"seed 4294967296",
         "'seed' needs a whole number from 0 to 4294967295 for N, not "
         "'4294967296'"},
        {"assert phase = 4", assertUsage},
        {"assert phase", assertUsage},
        {"assert .phase == 4", assertUsage},
        {"assert battle..red == 4", assertUsage},
        {"assert phase == four",
         "'assert' needs a number, a \"quoted string\", true, false or "
         "null to compare with, not 'four'"},
        {"assert phase == \"a\"b\"",
         "'assert' needs a number, a \"quoted string\", true, false "
         "or null to compare with, not '\"a\"b\"'"},
        {"assert battle.falling < true", "'assert' orders only numbers and strings, not 'true'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptParseResult result = ParseScript(c.line, "t.txt");
        // These checks are not fatal, as nothing below indexes the commands, so one wrong row does
        // not hide the others.
        EXPECT_FALSE(result.Ok());
        // A failed parse must hand back no commands.
        EXPECT_TRUE(result.commands.empty());
        EXPECT_EQ(result.error, "t.txt:1: " + c.error);
    }
}

// Comments, blank lines and Windows line endings are skipped but still counted, so
// that the line numbers in commands and errors match what an editor shows.
TEST(ParseScript, CountsLinesThroughCommentsBlanksAndCrlf) {
    const std::string script =
        "\xEF\xBB\xBF# warm up\r\n"
        "frames 60\r\n"
        "\r\n"
        "   \t\n"
        "type nameField Pebble\r\n"
        "#tap 1 2\n"
        "until phase 2 30";
    ScriptParseResult result = ParseScript(script, "script.txt");
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[0].line, 2);
    EXPECT_EQ(result.commands[1].line, 5);
    // Had the carriage return been kept, it would show up here at the end of the text.
    EXPECT_EQ(result.commands[1].text, "Pebble");
    EXPECT_EQ(result.commands[2].line, 7);

    ScriptParseResult bad = ParseScript(script + "\r\n\r\n\r\nquit\r\njump\r\nfly\r\n", "s.txt");
    EXPECT_EQ(bad.error, "s.txt:11: unknown command 'jump'");
    // The good commands before the faulty line are dropped as well, so a script is taken whole or
    // not at all.
    EXPECT_TRUE(bad.commands.empty());
}

// A script with nothing to do is valid. The three texts cover no characters at all, line endings
// alone, and a comment alone.
TEST(ParseScript, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n\n", "# only a comment\n"}) {
        ScriptParseResult result = ParseScript(text, "e.txt");
        EXPECT_TRUE(result.Ok()) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

// Two words are checked directly, the second because it is shorter than the kind's name:
// UntilPhase is written "until". The loop then covers the kinds by their numbers.
TEST(ScriptCommandName, EveryKindHasItsScriptWord) {
    EXPECT_EQ(ScriptCommandName(Kind::Frames), "frames");
    EXPECT_EQ(ScriptCommandName(Kind::UntilPhase), "until");
    // This counts on the kinds being numbered from 0 without gaps and on Assert being the last. A
    // kind added after Assert is not tested until this limit is moved.
    for (int k = 0; k <= static_cast<int>(Kind::Assert); ++k) {
        const std::string_view word = ScriptCommandName(static_cast<Kind>(k));
        SCOPED_TRACE(word);
        // The word parses back to the same kind: wrong arguments are blamed on that
        // command, and "type" takes anything.
        ScriptParseResult result = ParseScript(std::string(word) + " ? ? ? ? ? ?", "n.txt");
        // Which branch a word takes depends on whether its command accepts six question marks.
        // Both prove that the parser knows the word.
        if (result.Ok()) {
            EXPECT_EQ(result.commands.at(0).kind, static_cast<Kind>(k));
        } else {
            // The closing quote is left out of the expected start, so a message that quotes a
            // longer form, such as 'wait net', would match as well. An unknown word fails here,
            // because its message starts with "unknown command" after the line number.
            EXPECT_THAT(result.error, ::testing::StartsWith("n.txt:1: '" + std::string(word)));
        }
    }
}

// Gives each test a directory of its own under the system's temporary one. The directory is named
// after the test, so two tests of this fixture do not touch each other's files.
class LoadScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("hb_script_test_") + info->name());
        // A run that was killed never reached TearDown, so files from it may still be here. They
        // are removed first, and the test starts with an empty directory.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // GoogleTest also calls this after a failed assertion in the test body, so a failing test
    // leaves nothing behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the full path, ready to hand to LoadScript.
    std::filesystem::path Write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = dir_ / name;
        // Binary mode keeps the line endings as given. The stream is a temporary that closes at
        // the end of this statement, so the text is in the file before the caller reads it.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    // Empty until SetUp fills it in, so it is of use only from there on.
    std::filesystem::path dir_;
};

// Shows that a file goes through the same parsing as a text: the same commands on success, and on
// failure the same message, with the path in the place of the name given to ParseScript.
TEST_F(LoadScriptTest, ReadsTheFileAndNamesItInErrors) {
    ScriptParseResult good = LoadScript(Write("good.txt", "frames 1\nquit\n"));
    ASSERT_TRUE(good.Ok()) << good.error;
    // Fatal, since the second command is read below.
    ASSERT_EQ(good.commands.size(), 2u);
    EXPECT_EQ(good.commands[1].kind, Kind::Quit);

    const std::filesystem::path bad = Write("bad.txt", "frames 1\n\nwait soon\n");
    EXPECT_EQ(LoadScript(bad).error,
              bad.string() + ":3: 'wait' needs a number of seconds, 0 or more, for S, not 'soon'");
}

// Neither message has a line number, because the fault lies with the path and not with a line of
// the script.
TEST_F(LoadScriptTest, MissingFileOrDirectoryIsAnErrorNamingIt) {
    // The name is only put together and no file is written, so the path does not exist.
    const std::filesystem::path missing = dir_ / "missing.txt";
    EXPECT_EQ(LoadScript(missing).error,
              missing.string() + ": cannot open the script: no such file");
    // The fixture's own directory serves as a path that exists but is not a file. It must get its
    // own reason and not "no such file".
    EXPECT_EQ(LoadScript(dir_).error,
              dir_.string() + ": cannot open the script: it is a directory");
}

}  // namespace
}  // namespace hb
