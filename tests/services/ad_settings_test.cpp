/*
 * Loads the ad settings through the resource roots, once from the shipped assets and once from a
 * JSON file written to a temporary directory, and checks which values are kept and which fall
 * back. It also covers the app key's format and the levels at which the development log writes.
 */
#include "services/ads/ad_settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "services/development.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

class AdSettingsTest : public ::testing::Test {
protected:
    // The roots are global, so they are cleared before the directory they may point to is removed.
    // A test that never called UseAssets has an empty path and nothing to delete.
    ~AdSettingsTest() override {
        Resources::SetRoots({});
        if (!dir.empty()) fs::remove_all(dir);
    }
    void UseAssets(const std::string& json) {
        dir = fs::temp_directory_path() /
              ("hb-ads-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir / kAdSettingsResource) << json;
        Resources::SetRoots({dir});
    }
    fs::path dir;
};

TEST_F(AdSettingsTest, TheShippedSettingsAreValidAndKeepAdsShort) {
    Resources::SetRoots({HB_TEST_ASSETS});
    LogCapture log;
    const AdSettings s = LoadAdSettings();
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(IsValidAppKey(s.appKey));
    EXPECT_EQ(s.bannerDelaySeconds, 3);
    // Scripted runs sit through every video; a few seconds each.
    EXPECT_LE(s.rewardedSeconds, 10);
    EXPECT_LT(s.closeEarlySeconds, s.rewardedSeconds);
    EXPECT_LT(s.interstitialSkipSeconds, s.interstitialSeconds);
}

TEST_F(AdSettingsTest, BadValuesFallBackToTheDefaults) {
    // One negative, one far too large and one of the wrong type: each falls back alone with its
    // own warning, while the good key beside them is kept.
    UseAssets(R"({"rewardedSeconds": -2, "interstitialSeconds": 1e9, "appKey": "0123abcd",
                  "bannerLoadSeconds": "soon"})");
    LogCapture log;
    const AdSettings s = LoadAdSettings();
    const AdSettings d;
    EXPECT_EQ(s.rewardedSeconds, d.rewardedSeconds);
    EXPECT_EQ(s.interstitialSeconds, d.interstitialSeconds);
    EXPECT_EQ(s.bannerLoadSeconds, d.bannerLoadSeconds);
    EXPECT_EQ(s.appKey, "0123abcd");
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST(AppKey, IsEightLowerCaseHexDigits) {
    EXPECT_TRUE(IsValidAppKey("0123abcd"));
    // Each string breaks one rule: empty, seven digits, nine digits, upper case, a letter past f,
    // a leading space.
    for (const char* bad : {"", "0123abc", "0123abcde", "0123ABCD", "0123abcg", " 123abcd"}) {
        EXPECT_FALSE(IsValidAppKey(bad)) << bad;
    }
}

TEST(DevelopmentLog, WritesAtTheLevelOfItsTypeWhileOpen) {
    LogCapture log;
    Development::Log("e", LogType::Error);
    Development::Log("x", LogType::Exception);
    Development::Log("w", LogType::Warning);
    Development::Log("i", LogType::Log);
    Development::Log("a", LogType::Assert);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    // Five calls give four lines: an exception counts as an error, and an assert writes nothing.
    EXPECT_EQ(log.Lines().size(), 4u);

    Development::SetActiveLog(false);
    Development::Log("silenced", LogType::Error);
    // The switch is global, so it is turned back on for later tests.
    Development::SetActiveLog(true);
    EXPECT_FALSE(log.Contains("silenced"));
}

}  // namespace
}  // namespace hb::test
