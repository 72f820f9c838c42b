/*
 * Checks that identity settings are read from an asset file and that a bad list of chances is
 * replaced by the defaults. Each test points the global resource roots at the shipped assets or at
 * a temporary folder, loads the settings and compares both the values and the captured log. The
 * log matters because fallen-back values alone do not tell why they were chosen.
 */
#include "progression/identity_settings.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

class IdentitySettingsTest : public ::testing::Test {
protected:
    ~IdentitySettingsTest() override {
        // The roots are global and would otherwise lead later tests to a deleted folder.
        Resources::SetRoots({});
        if (!dir.empty()) fs::remove_all(dir);
    }
    void UseAssets(const std::string& json) {
        dir = fs::temp_directory_path() /
              ("hb-identity-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The name of a parameterized test contains a slash, so the path can be several folders
        // deep.
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / kIdentitySettingsResource) << json;
        Resources::SetRoots({dir});
    }
    fs::path dir;
};

TEST_F(IdentitySettingsTest, TheShippedChancesAreReadWithoutAWarning) {
    Resources::SetRoots({HB_TEST_ASSETS});
    LogCapture log;
    const IdentitySettings s = LoadIdentitySettings();
    // Needed beside the comparison below: a rejected file would also yield the default chances,
    // but with a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    EXPECT_EQ(s.chances, IdentitySettings{}.chances);
}

struct BadChances {
    const char* name;
    const char* list;
    const char* field;  // what the warning must name
    // Values of the wrong type or count are refused by the record reader, whose warning names
    // the field but not the file.
    bool namesFile = true;
};

class IdentityChances : public IdentitySettingsTest,
                        public ::testing::WithParamInterface<BadChances> {};

TEST_P(IdentityChances, ABadListIsLoggedAndFallsBackToTheDefaults) {
    const BadChances& c = GetParam();
    UseAssets(std::string(R"({"geoHost": "http://geo.example", "chances": )") + c.list + "}");
    LogCapture log;
    const IdentitySettings s = LoadIdentitySettings();
    EXPECT_EQ(s.chances, IdentitySettings{}.chances);
    // The other fields of the file are still taken.
    EXPECT_EQ(s.geoHost, "http://geo.example");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    if (c.namesFile) {
        EXPECT_TRUE(log.Contains(kIdentitySettingsResource));
    }
    EXPECT_TRUE(log.Contains(c.field)) << (log.Lines().empty() ? "" : log.Lines().back());
}

// 130 - 30 and 30 + 25 + 9 + 9 + 9 + 28 - 10 both make 100, so each share needs its own range
// check. 4294967396 is 2^32 + 100 and would shrink to 100 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Lists, IdentityChances,
    ::testing::Values(
        // Added in an int these two wrap round to a sum of exactly 100.
        BadChances{"WrapsToAHundred", "[2147483647, 2147483647, 102, 0, 0, 0, 0]",
                   "\"chances[0]\""},
        BadChances{"NegativeBalancedByLarge", "[130, -30, 0, 0, 0, 0, 0]", "\"chances[0]\""},
        BadChances{"OneNegative", "[30, 25, 9, 9, 9, 28, -10]", "\"chances[6]\""},
        BadChances{"MostNegative", "[-2147483648, 25, 9, 9, 9, 8, 10]", "\"chances[0]\""},
        BadChances{"SumsShort", "[30, 25, 9, 9, 9, 8, 9]", "not 99"},
        BadChances{"AllZero", "[0, 0, 0, 0, 0, 0, 0]", "not 0"},
        BadChances{"TooFew", "[50, 50]", "chances", false},
        BadChances{"NotNumbers", "[\"30\", 25, 9, 9, 9, 8, 10]", "chances", false},
        BadChances{"BeyondAnInt", "[4294967396, 0, 0, 0, 0, 0, 0]", "chances", false}),
    [](const ::testing::TestParamInfo<BadChances>& info) { return info.param.name; });

// Covers both ends of the range: a single share of 100 and shares of 0 are valid.
TEST_F(IdentitySettingsTest, AnyListOfSharesSummingToAHundredIsKept) {
    UseAssets(R"({"chances": [100, 0, 0, 0, 0, 0, 0]})");
    LogCapture log;
    const IdentitySettings s = LoadIdentitySettings();
    EXPECT_EQ(s.chances, (std::array<int, 7>{100, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace hb::test
