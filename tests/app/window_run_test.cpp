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

}  // namespace
}  // namespace hb::test
