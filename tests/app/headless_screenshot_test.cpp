#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "picture.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

// No display server at all: the screenshot has to come from a context that needs none.
std::string NoDisplay(const std::string& extra = "") {
    return "env -u DISPLAY -u WAYLAND_DISPLAY " + extra + " " + KeepDriverLoaded();
}

const char* const kRenderTestScript = "scene RenderTest\nframes 20\nscreenshot ";

class HeadlessScreenshot : public ::testing::Test {
protected:
    TempDir dir;
    std::string Args(const std::string& name, const std::string& script,
                     const std::string& size = "540x960") {
        return "--headless --seed 3 --size " + size + " --data-dir " +
               (dir.path() / "data").string() + " --script " + dir.Write(name, script).string();
    }
    std::filesystem::path Shot(const std::string& name) const { return dir.path() / name; }
};

TEST_F(HeadlessScreenshot, ShowsTheSceneAsTheWindowWould) {
    const GameRun run =
        RunGame(Args("s.txt", kRenderTestScript + Shot("a.png").string() + "\n"), NoDisplay());
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture picture(Shot("a.png"));
    ExpectRenderTestRegions(picture);
}

// The picture follows --size, as the window's drawable would.
TEST_F(HeadlessScreenshot, HasTheSizeAsked) {
    const GameRun run = RunGame(
        Args("s.txt", "frames 2\nscreenshot " + Shot("small.png").string() + "\n", "300x400"),
        NoDisplay());
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture picture(Shot("small.png"));
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 300);
    EXPECT_EQ(picture.height(), 400);
}

// A script's F12 headless does what the key does in a window: numbered captures in the data
// directory's screenshots folder, each named in the log, the toast kept out of its own picture.
TEST_F(HeadlessScreenshot, KeyF12SavesIntoTheDataDirectoryAndSaysWhere) {
    const GameRun run = RunGame(Args("s.txt", kRenderTestScript + Shot("a.png").string() +
                                                  "\nkey F12\nframes 3\nkey f12\nframes 1\ndump\n"),
                                NoDisplay());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::filesystem::path folder = dir.path() / "data" / "screenshots";
    const Picture first(folder / "screen_540x960_0.png");
    ASSERT_TRUE(first.loaded()) << run.err;
    EXPECT_TRUE(Picture(folder / "screen_540x960_1.png").loaded()) << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("screenshot saved to " + (folder / "screen_540x960_0.png").string()));
    EXPECT_THAT(run.out,
                HasSubstr("screenshot saved to " + (folder / "screen_540x960_1.png").string()));
    // The first capture shows the bottom of the screen as the plain screenshot before it; the
    // second has the first one's toast across it.
    const Picture plain(Shot("a.png"));
    ASSERT_TRUE(plain.loaded());
    const Rgb before = plain.At(30, 915), captured = first.At(30, 915);
    EXPECT_EQ(captured.r + captured.g + captured.b, before.r + before.g + before.b);
    const Rgb toasted = Picture(folder / "screen_540x960_1.png").At(30, 915);
    EXPECT_LT(toasted.r + toasted.g + toasted.b, (before.r + before.g + before.b) / 2);
}

// Drawing reads the game and never changes it: a match played by the bot dumps the same with
// screenshots taken along the way as without.
TEST_F(HeadlessScreenshot, TakingOneLeavesTheGameAsItWas) {
    const std::string before = "frames 30\n", after = "bot on\nframes 240\n";
    const std::string shots = "screenshot " + Shot("m1.png").string() + "\n";
    const std::string later = "screenshot " + Shot("m2.png").string() + "\n";
    const GameRun plain = RunGame(Args("p.txt", before + after + after + "dump\n"), NoDisplay());
    const GameRun shot =
        RunGame(Args("q.txt", before + shots + after + later + after + "dump\n"), NoDisplay());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_TRUE(Picture(Shot("m1.png")).loaded());
    EXPECT_TRUE(Picture(Shot("m2.png")).loaded());
    EXPECT_FALSE(plain.out.empty());
    EXPECT_EQ(shot.out, plain.out);
}

// The same seed, script and size under a window and without one give the same picture. Both
// are drawn by Mesa's software rasteriser here (a GPU could otherwise take the headless one),
// which gives the very same pixels; the grid of mean colours says where, should they part.
TEST_F(HeadlessScreenshot, MatchesTheWindowedScreenshot) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const GameRun headless =
        RunGame(Args("h.txt", kRenderTestScript + Shot("h.png").string() + "\n"),
                NoDisplay("LIBGL_ALWAYS_SOFTWARE=1"));
    ASSERT_EQ(headless.status, 0) << headless.err;
    std::string windowedArgs =
        Args("w.txt", kRenderTestScript + Shot("w.png").string() + "\nquit\n");
    windowedArgs.erase(0, std::string("--headless ").size());
    const GameRun windowed =
        RunGame(windowedArgs, "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy " + VirtualDisplay() +
                                  KeepDriverLoaded());
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    const Picture h(Shot("h.png")), w(Shot("w.png"));
    ASSERT_TRUE(h.loaded());
    ASSERT_TRUE(w.loaded());
    ASSERT_EQ(h.width(), w.width());
    ASSERT_EQ(h.height(), w.height());
    constexpr int kCell = 60;
    for (int y0 = 0; y0 < h.height(); y0 += kCell) {
        for (int x0 = 0; x0 < h.width(); x0 += kCell) {
            long sum[2][3] = {};
            for (int y = y0; y < y0 + kCell && y < h.height(); ++y) {
                for (int x = x0; x < x0 + kCell && x < h.width(); ++x) {
                    const Rgb a = h.At(x, y), b = w.At(x, y);
                    sum[0][0] += a.r, sum[0][1] += a.g, sum[0][2] += a.b;
                    sum[1][0] += b.r, sum[1][1] += b.g, sum[1][2] += b.b;
                }
            }
            for (int c = 0; c < 3; ++c) {
                const double n = kCell * kCell;
                EXPECT_NEAR(sum[0][c] / n, sum[1][c] / n, 2.0)
                    << "cell at " << x0 << "," << y0 << ", channel " << c;
            }
        }
    }
    int differing = 0;
    for (int y = 0; y < h.height(); ++y) {
        for (int x = 0; x < h.width(); ++x) {
            const Rgb a = h.At(x, y), b = w.At(x, y);
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// With no GL to be had (here: no EGL vendor library to be found) the script says which line
// and why, and stops with the script-error status.
TEST_F(HeadlessScreenshot, WithoutAnyGlIsAScriptErrorThatSaysWhy) {
    const GameRun run = RunGame(
        Args("s.txt", "frames 2\nscreenshot " + Shot("none.png").string() + "\ndump\n"),
        NoDisplay("__EGL_VENDOR_LIBRARY_FILENAMES=" + (dir.path() / "no-vendor.json").string()));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("s.txt:2: screenshot: no OpenGL without a window: "));
    EXPECT_EQ(run.out, "");  // the script stopped at the screenshot
    EXPECT_FALSE(std::filesystem::exists(Shot("none.png")));
}

}  // namespace
}  // namespace hb::test
