#include "match/start_content.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hb {
namespace {

LoadedMaps MapsNamed(const std::string& name) {
    LoadedMaps loaded;
    loaded.maps.boss.name = name;
    loaded.warnings = {"a warning for " + name};
    return loaded;
}

// The scene must get the check's content exactly once, and never content read from another
// folder: a second build, or a build for other assets, reads its files itself.
TEST(StartContent, IsHandedOnOnceAndOnlyForItsFolder) {
    const std::filesystem::path dir = HB_TEST_ASSETS;
    KeepStartMaps(dir, MapsNamed("kept"));
    std::optional<LoadedMaps> taken = TakeStartMaps(dir / "." / "");
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->maps.boss.name, "kept");
    EXPECT_EQ(taken->warnings, std::vector<std::string>{"a warning for kept"});
    EXPECT_FALSE(TakeStartMaps(dir).has_value());

    KeepStartMaps(dir, MapsNamed("elsewhere"));
    EXPECT_FALSE(TakeStartMaps(dir / "maps").has_value());
    EXPECT_FALSE(TakeStartMaps(dir).has_value()) << "a mismatched take still uses it up";

    LoadedThemes themes;
    themes.themes.resize(5);
    KeepStartThemes(dir, themes);
    std::optional<LoadedThemes> takenThemes = TakeStartThemes(dir);
    ASSERT_TRUE(takenThemes.has_value());
    EXPECT_EQ(takenThemes->themes.size(), 5u);
    EXPECT_FALSE(TakeStartThemes(dir).has_value());
}

}  // namespace
}  // namespace hb
