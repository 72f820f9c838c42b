#include "match/theme_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hb {
namespace {

TEST(ThemeData, TheShippedThemesLoad) {
    std::vector<ThemeData> themes;
    std::string error;
    ASSERT_TRUE(LoadThemes(HB_TEST_ASSETS, themes, error)) << error;
    ASSERT_EQ(themes.size(), 5u);
    std::set<std::string> terrains;
    for (const ThemeData& t : themes) {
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

TEST(ThemeData, BrokenThemesNameTheField) {
    const std::string good =
        R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255], "fog": [1, 2, 3, 255],)"
        R"( "camera": [1, 2, 3, 255]})";
    auto five = [](const std::string& one, const std::string& rest) {
        return R"({"themes": [)" + one + "," + rest + "," + rest + "," + rest + "," + rest + "]}";
    };
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"themes": [)" + good + "]}", "t.json: themes: must hold exactly 5 themes, holds 1"},
        {five(R"({"name": "t", "terrain": "moon", "ambient": [1, 2, 3, 255],)"
              R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255]})",
              good),
         "t.json: themes[0].terrain: \"moon\" is not a terrain"},
        {five(good, R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3],)"
                    R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255]})"),
         "t.json: themes[1].ambient: must be [r, g, b, a]"},
        {five(good, R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
                    R"( "fog": [1, 256, 3, 255], "camera": [1, 2, 3, 255]})"),
         "t.json: themes[1].fog[1]: must be within 0..255"},
        {five(good, R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
                    R"( "fog": [1, 2, 3, 255]})"),
         "t.json: themes[1].camera: missing"},
        {five(good, R"({"name": "t", "terrain": "snow", "ambient": [1, 2, 3, 255],)"
                    R"( "fog": [1, 2, 3, 255], "camera": [1, 2, 3, 255], "sky": 1})"),
         "t.json: themes[1].sky: unknown key"},
    };
    for (const Case& c : cases) {
        std::vector<ThemeData> out;
        std::string error;
        EXPECT_FALSE(ParseThemes(c.text, "t.json", out, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
    std::vector<ThemeData> out;
    std::string error;
    EXPECT_TRUE(ParseThemes(five(good, good), "t.json", out, error)) << error;
}

}  // namespace
}  // namespace hb
