#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "picture.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Headless runs with no display server: the shared screen has to come from the offscreen GL.
class SocialRun : public ScriptedRunTest {
protected:
    GameRun Play(const std::string& script, const std::string& env = "") {
        return RunGame(Args(script),
                       "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " " + KeepDriverLoaded());
    }
    std::filesystem::path Data() const { return dir.path() / "data"; }
};

const char* const kLoginAndPermission =
    "frames 2\nsocial login\nframes 4\nsocial publish\nframes 4\n";

// The photo posted is the frame the game draws: the render test scene, region by region.
TEST_F(SocialRun, SharingPostsTheFrameDrawnAsThePlayerSeesIt) {
    const GameRun run =
        Play(std::string(kLoginAndPermission) +
             "scene RenderTest\nframes 20\nsocial share the arena\nframes 4\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["social"]["posts"], 1);
    EXPECT_THAT(dump["log"], Contains("info: Social: share went through"));
    const Picture picture(Data() / "social_photos" / "photo_1.png");
    ASSERT_TRUE(picture.loaded());
    ExpectRenderTestRegions(picture);

    // The next run is still logged in, and reads the profile at start-up.
    const GameRun next = Play("frames 4\ndump\n");
    ASSERT_EQ(next.status, 0) << next.err;
    const nlohmann::json later = nlohmann::json::parse(next.out);
    EXPECT_EQ(later["social"]["user"], "100001");
    EXPECT_EQ(later["social"]["profile"], true);
    EXPECT_EQ(later["social"]["posts"], 1);
    EXPECT_THAT(later["log"], Contains("info: Init profile info Local Player"));
}

// With no GL to read the screen from, nothing is posted and the log says why.
TEST_F(SocialRun, WithoutGlTheShareFailsAndSaysWhy) {
    const GameRun run =
        Play(std::string(kLoginAndPermission) + "social share\nframes 4\ndump\n",
             "__EGL_VENDOR_LIBRARY_FILENAMES=" + (dir.path() / "no-vendor.json").string());
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump["social"]["posts"], 0);
    EXPECT_THAT(dump["log"], Contains("info: Social: share did not go through"));
    EXPECT_THAT(dump["log"].dump(), HasSubstr("the screen cannot be read (screenshot: no OpenGL"));
    EXPECT_FALSE(std::filesystem::exists(Data() / "social_photos"));
}

}  // namespace
}  // namespace hb::test
