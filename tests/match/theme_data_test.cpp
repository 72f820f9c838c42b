/*
 * Checks the reading of the theme list, first from the shipped assets through LoadThemes and then
 * from JSON text through ParseThemes. A successful parse gives five themes and puts the faults it
 * got round into warnings; a failed one returns false, fills error and leaves the list empty. What
 * separates the two is whether at least one valid theme exists to fill the gaps. The tests
 * therefore start from one sound theme and vary what surrounds it.
 */
#include "match/theme_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hb {
namespace {

// The expected text is searched for inside the message, not compared with all of it, so a message
// may say more than the row states.
struct Case {
    std::string text;
    const char* expected;
};

TEST(ThemeData, TheShippedThemesLoad) {
    std::vector<ThemeData> themes;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(LoadThemes(HB_TEST_ASSETS, themes, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
    // An assertion, because themes[0] is read below and would be out of range in an empty list.
    ASSERT_EQ(themes.size(), 5u);
    std::set<std::string> terrains;
    for (const ThemeData& t : themes) {
        // A set drops duplicates, so five themes leave five entries only if no two share a
        // terrain.
        terrains.insert(t.terrain);
        // Shaded sides lit by the ambient alone must not sink into mud.
        for (float channel : {t.ambient.r, t.ambient.g, t.ambient.b}) {
            EXPECT_GE(channel, 80 / 255.0f) << t.name;
            EXPECT_LE(channel, 170 / 255.0f) << t.name;
        }
    }
    EXPECT_EQ(terrains.size(), 5u) << "each theme has its own terrain";
    EXPECT_EQ(themes[0].camera, Color::FromBytes(146, 208, 246));
}

// One broken theme costs that theme alone: the first valid theme of the file plays in its place,
// and the fault is reported naming the file and the field.
TEST(ThemeData, ABrokenThemeIsNamedAndTheFirstValidOnePlaysInItsPlace) {
    // The two sound themes differ in name and terrain, so the result shows which of them filled a
    // gap.
    const std::string good =
        R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255], "fog": [1, 2, 3, 255],)"
        R"( "camera": [1, 2, 3, 255]})";
    const std::string other =
        R"({"name": "o", "terrain": "beach", "ambient": [9, 9, 9, 255], "fog": [1, 2, 3, 255],)"
        R"( "camera": [1, 2, 3, 255]})";
    // Puts the broken theme at index 0, the good one at 1 and the other at 2 to 4. The first valid
    // theme is thus themes[1], and the count is right, so no warning about the number of themes
    // joins the one expected.
    auto five = [&](const std::string& bad) {
        return R"({"themes": [)" + bad + "," + good + "," + other + "," + other + "," + other +
               "]}";
    };
    const Case cases[] = {
        {five(R"({"name": "t", "terrain": "moon", "ambient": [1, 2, 3, 255],)"
              R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255]})"),
         "t.json: themes[0].terrain: \"moon\" is not a terrain"},
        {five(R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3],)"
              R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255]})"),
         "t.json: themes[0].ambient: must be [r, g, b, a]"},
        {five(R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
              R"( "fog": [1, 256, 3, 255], "camera": [1, 2, 3, 255]})"),
         "t.json: themes[0].fog[1]: must be within 0..255"},
        {five(R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
              R"( "fog": [1, 2, 3, 255]})"),
         "t.json: themes[0].camera: missing"},
        {five(R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
              R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255], "sky": 1})"),
         "t.json: themes[0].sky: unknown key"},
        {five("null"), "t.json: themes[0]: must be an object"},
    };
    for (const Case& c : cases) {
        std::vector<ThemeData> out;
        std::string error;
        std::vector<std::string> warnings;
        // The parse succeeds although a theme is broken. The name t.json only labels the messages;
        // the text itself is passed in.
        ASSERT_TRUE(ParseThemes(c.text, "t.json", out, error, warnings)) << error;
        // One fault gives one warning, which names both the broken field and the theme that stands
        // in.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.expected), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("themes[1] \"t\" plays in its place"), std::string::npos)
            << warnings[0];
        ASSERT_EQ(out.size(), 5u);
        EXPECT_EQ(out[0].terrain, "snow");  // the stand-in's, not the broken theme's
        EXPECT_EQ(out[2].name, "o");        // the sound ones keep their places
    }
}

TEST(ThemeData, TooFewThemesAreMadeUpFromTheFirstValidOne) {
    const std::string good =
        R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255], "fog": [1, 2, 3, 255],)"
        R"( "camera": [1, 2, 3, 255]})";
    std::vector<ThemeData> out;
    std::string error;
    std::vector<std::string> warnings;
    // One theme where five are needed: index 0 is read from the text, and 1 to 4 repeat it. The
    // shortage is reported once, not once for each missing place.
    ASSERT_TRUE(ParseThemes(R"({"themes": [)" + good + "]}", "t.json", out, error, warnings));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[4].name, "t");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("t.json: themes: must hold exactly 5 themes, holds 1"),
              std::string::npos)
        << warnings[0];
}

// With nothing usable there is no theme to fall back on: the file fails, naming itself.
TEST(ThemeData, AFileWithNoUsableThemeFails) {
    // A syntax fault is placed at the value being read: the cut-off text and 1e999, which is too
    // large for a double, both point to themes[0].name. With [1, 2] both entries are wrong, and
    // the error looked for is the one for the first.
    const Case cases[] = {
        {"", "t.json: not valid JSON"},
        {R"({"themes": [{"name": "t")", "t.json: themes[0].name: not valid JSON"},
        {R"({"themes": [{"name": 1e999}]})", "t.json: themes[0].name: not valid JSON"},
        {"null", "t.json: must be an object"},
        {"{}", "t.json: themes: missing"},
        {R"({"themes": []})", "t.json: themes: must hold 5 themes, holds none"},
        {R"({"themes": {}})", "t.json: themes: must be an array"},
        {R"({"themes": [1, 2]})", "t.json: themes[0]: must be an object"},
    };
    for (const Case& c : cases) {
        std::vector<ThemeData> out;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(ParseThemes(c.text, "t.json", out, error, warnings)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace hb
