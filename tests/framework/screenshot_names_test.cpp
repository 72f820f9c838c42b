/*
 * Checks capture numbering against real files. The first uniqueFilename call counts the files of
 * the requested size and later calls go on from there, so a test must place its files before that
 * call. Each test works in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/screenshot/screenshot_names.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class ScreenshotNamesTest : public ::testing::Test {
protected:
    ScreenshotNamesTest() {
        // The test's name in the path keeps tests that run at the same time apart.
        root = fs::temp_directory_path() /
               ("hb_shots_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that was cut short would be counted, so the directory starts empty.
        fs::remove_all(root);
        fs::create_directories(root / "screenshots");
    }
    ~ScreenshotNamesTest() override { fs::remove_all(root); }

    void Touch(const std::string& name) { std::ofstream(root / "screenshots" / name) << "x"; }
    static std::string Name(const fs::path& p) { return p.filename().string(); }

    fs::path root;
};

TEST_F(ScreenshotNamesTest, NumberingStartsAfterEarlierCapturesOfThatSizeOnly) {
    Touch("screen_1920x1080_0.png");
    Touch("screen_1920x1080_1.png");
    Touch("screen_1920x1080_2.png");
    Touch("screen_1280x720_0.png");
    Touch("screen_1920x108_0.png");  // a different size that shares the prefix
    ScreenshotNames names(root);
    EXPECT_EQ(Name(names.uniqueFilename(1920, 1080)), "screen_1920x1080_3.png");
    EXPECT_EQ(Name(names.uniqueFilename(1920, 1080)), "screen_1920x1080_4.png");
    // The count is taken once; another size continues the same counter.
    EXPECT_EQ(Name(names.uniqueFilename(640, 480)), "screen_640x480_5.png");
    EXPECT_EQ(names.folder(), root / "screenshots");
}

TEST_F(ScreenshotNamesTest, AGapInTheNumbersNeverOverwritesAnEarlierCapture) {
    Touch("screen_800x600_0.png");
    Touch("screen_800x600_2.png");  // _1 deleted by hand: two files, so counting starts at 2
    // Number 2 is taken by the second file, so the name moves on to 3.
    ScreenshotNames names(root);
    EXPECT_EQ(Name(names.uniqueFilename(800, 600)), "screen_800x600_3.png");
}

TEST_F(ScreenshotNamesTest, MakesTheFolderOnFirstUse) {
    // Takes away the folder the constructor made, so nothing exists to count and numbering starts
    // at 0.
    fs::remove_all(root);
    ScreenshotNames names(root);
    EXPECT_EQ(Name(names.uniqueFilename(10, 20)), "screen_10x20_0.png");
    EXPECT_TRUE(fs::is_directory(root / "screenshots"));
}

}  // namespace
}  // namespace hb
