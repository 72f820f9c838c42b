#include "engine/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "engine/log.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Two roots under a private temporary directory, with a file outside both of them that an
// escaping path would reach.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        base_ =
            fs::temp_directory_path() / ("hb_resources_" + std::to_string(std::random_device{}()));
        fs::create_directories(base_ / "assets");
        fs::create_directories(base_ / "generated");
        assets_ = base_ / "assets";
        generated_ = base_ / "generated";
        Write(base_ / "secret.txt", "outside");
        Resources::SetRoots({assets_, generated_});
    }
    void TearDown() override {
        Resources::SetRoots({});
        fs::remove_all(base_);
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path base_;
    fs::path assets_;
    fs::path generated_;
};

TEST_F(ResourcesTest, EarlierRootWinsAndLaterRootsFillGaps) {
    Write(assets_ / "Maps/map_1.json", "assets map");
    Write(generated_ / "Maps/map_1.json", "generated map");
    Write(generated_ / "Sounds/btn_click.wav", "RIFF");

    EXPECT_EQ(Resources::LoadText("Maps/map_1.json"), "assets map");
    EXPECT_EQ(Resources::Resolve("Sounds/btn_click", {".wav"}),
              generated_ / "Sounds/btn_click.wav");
}

TEST_F(ResourcesTest, ExtensionsAreTriedInOrderAfterTheExactName) {
    Write(assets_ / "Sounds/hit.ogg", "ogg");
    Write(assets_ / "Sounds/hit.wav", "wav");
    Write(assets_ / "Data/settings", "bare");
    Write(assets_ / "Data/settings.json", "json");
    fs::create_directories(assets_ / "Maps/level");  // a directory is never a match
    Write(assets_ / "Maps/level.json", "{}");

    EXPECT_EQ(Resources::Resolve("Sounds/hit", {".wav", ".ogg"}), assets_ / "Sounds/hit.wav");
    EXPECT_EQ(Resources::Resolve("Sounds/hit", {"ogg", "wav"}), assets_ / "Sounds/hit.ogg");
    EXPECT_EQ(Resources::LoadText("Data/settings", {".json"}), "bare");
    EXPECT_EQ(Resources::Resolve("Maps/level", {".json"}), assets_ / "Maps/level.json");
    EXPECT_FALSE(Resources::Resolve("Sounds/hit"));
    // An extension found in a later root does not beat the exact name in an earlier one, nor
    // the other way round: roots are searched one after the other.
    Write(generated_ / "Sounds/jump.wav", "late");
    Write(assets_ / "Sounds/jump.ogg", "early");
    EXPECT_EQ(Resources::Resolve("Sounds/jump", {".wav", ".ogg"}), assets_ / "Sounds/jump.ogg");
}

TEST_F(ResourcesTest, LoadTextKeepsEveryByte) {
    std::string bytes("line one\r\nline two\0tail\xff", 24);
    Write(assets_ / "blob.bin", bytes);
    EXPECT_EQ(Resources::LoadText("blob.bin"), bytes);
    Write(assets_ / "empty.txt", "");
    EXPECT_EQ(Resources::LoadText("empty.txt"), "");
}

TEST_F(ResourcesTest, MissingResourceIsNothingAndOnlyLoadWarns) {
    LogCapture log;
    EXPECT_FALSE(Resources::Exists("Maps/nowhere", {".json"}));
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_FALSE(Resources::LoadText("Maps/nowhere"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Maps/nowhere"));
    EXPECT_TRUE(log.Contains(assets_.string()));
}

TEST_F(ResourcesTest, PathsThatCouldEscapeARootAreRefused) {
    // Each of these names a real file (or directory) outside the roots or above them.
    Write(assets_ / "inner/file.txt", "inner");
    const std::string secret = (base_ / "secret.txt").string();
    const std::string cases[] = {
        "../secret.txt",
        "inner/../../secret.txt",
        "inner/..",
        "..",
        secret,
        "/etc/passwd",
        "//etc/passwd",
        std::string("inner/file.txt\0x", 16),
        "",
    };
    for (const std::string& path : cases) {
        LogCapture log;
        EXPECT_FALSE(Resources::Resolve(path, {".txt"})) << path;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 3) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << path;
    }
    // Names that merely contain dots are ordinary names.
    Write(assets_ / "..hidden/a..b.txt", "dots");
    EXPECT_EQ(Resources::LoadText("./..hidden/a..b.txt"), "dots");
}

}  // namespace
}  // namespace hb
