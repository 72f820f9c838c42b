#include "scenes/content/skin_looks.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb {
namespace {

TEST(SkinLooks, TheShippedLooksGiveEverySkinItsOwnColours) {
    Resources::SetRoots({HB_TEST_ASSETS});
    std::optional<std::string> text = Resources::LoadText("skins.json");
    Resources::SetRoots({});
    ASSERT_TRUE(text.has_value());
    std::optional<std::vector<SkinLook>> looks = ParseSkinLooks(*text, 23);
    ASSERT_TRUE(looks.has_value());
    // The plain skin is white, so the side colours it; every bought one differs from it and
    // from each other.
    EXPECT_EQ((*looks)[0].torso, Color::white);
    for (size_t i = 1; i < looks->size(); ++i) {
        for (size_t k = 0; k < i; ++k) {
            EXPECT_NE((*looks)[i].PartColors(), (*looks)[k].PartColors()) << i << " and " << k;
        }
    }
    // The rig's parts take the named colours: the head is part 2, the feet the last.
    EXPECT_EQ((*looks)[5].PartColors()[2], (*looks)[5].head);
    EXPECT_EQ((*looks)[5].PartColors()[14], (*looks)[5].feet);
}

TEST(SkinLooks, ADocumentThatIsNotOneWholeLookPerSkinIsRefused) {
    const std::string look =
        R"({"head": "#ffffff", "torso": "#102030", "arms": "#aabbcc", "hands": "#000000",
            "legs": "#ABCDEF", "feet": "#123456"})";
    EXPECT_TRUE(ParseSkinLooks(R"({"skins": [)" + look + "]}", 1).has_value());
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c : {Case{"not JSON", "{"}, Case{"no list", R"({"looks": []})"},
                          Case{"too few", R"({"skins": [)" + look + "]}"},
                          Case{"short hex", R"({"skins": [{"head": "#fff"}, {}]})"},
                          Case{"not hex", R"({"skins": [{"head": "#gg0000"}, {}]})"},
                          Case{"missing colour", R"({"skins": [{}, {}]})"}}) {
        LogCapture log;
        EXPECT_FALSE(ParseSkinLooks(c.text, 2).has_value()) << c.what;
        EXPECT_TRUE(log.Contains("skins.json")) << c.what;
    }
}

}  // namespace
}  // namespace hb
