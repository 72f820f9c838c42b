#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::HasSubstr;

// With no display SDL would fall back to a driver that draws into memory, and the game would
// play where nobody sees it until it is killed. It must stop at once and say why; the time-out
// only ends the run should it not.
TEST(WindowRun, WithoutADisplayTheWindowedGameExitsWithTheReason) {
    TempDir dir;
    const GameRun run =
        RunGame("--seed 7 --data-dir " + (dir.path() / "data").string(),
                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                "timeout 20");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("huebrawl: cannot open a window: "));
}

// The first frame on screen is a stepped one, and a script's screenshot is no way around that.
TEST(WindowRun, AScreenshotBeforeTheFirstFrameIsAScriptError) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    TempDir dir;
    const std::filesystem::path shot = dir.path() / "shot.png";
    const std::string script = dir.Write("s.txt", "screenshot " + shot.string() + "\n").string();
    // The game ends within moments of the display server's start, and xvfb-run then at times
    // fails to remove its own folder while the server is still writing there, reporting that
    // (status 5) in place of the game's status: such a run says nothing of the game.
    GameRun run;
    for (int attempt = 0; attempt < 3; ++attempt) {
        run = RunGame("--seed 7 --data-dir " + (dir.path() / "data").string() + " --script " +
                          script,
                      "SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a " + KeepDriverLoaded());
        if (run.err.find("problem while cleaning up temporary directory") == std::string::npos) {
            break;
        }
    }
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("s.txt:1: screenshot before the first frame"));
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace hb::test
