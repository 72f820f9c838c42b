#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "picture.h"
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
        run =
            RunGame("--seed 7 --data-dir " + (dir.path() / "data").string() + " --script " + script,
                    "SDL_AUDIODRIVER=dummy timeout 60 " + VirtualDisplay() + KeepDriverLoaded());
        if (run.err.find("problem while cleaning up temporary directory") == std::string::npos) {
            break;
        }
    }
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_THAT(run.err, HasSubstr("s.txt:1: screenshot before the first frame"));
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// Desktops draw a window's icon from its _NET_WM_ICON property (width, height, then one
// ARGB value per pixel), which the game sets itself: a bare X server with no window manager
// holds it as well. The probe starts the game, reads the property once the window has it,
// and ends the game.
TEST(WindowRun, TheWindowCarriesTheIcon) {
    for (const char* tool : {"xvfb-run", "xwininfo", "xprop"}) {
        const std::string probe = "command -v " + std::string(tool) + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) {
            GTEST_SKIP() << tool << " is not installed (xvfb, x11-utils)";
        }
    }
    TempDir dir;
    const std::filesystem::path probe = dir.Write("probe.sh", R"(
"$@" &
game=$!
icon=
looks=0
for _ in $(seq 600); do
  kill -0 "$game" 2>/dev/null || break
  win=$(xwininfo -root -tree | awk '/"Huebrawl"/ { print $1; exit }')
  if [ -n "$win" ]; then
    icon=$(xprop -id "$win" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON)
    case "$icon" in *=*) break ;; esac
    # The icon is set as the window is made: a window long without one has none.
    looks=$((looks + 1))
    [ "$looks" -lt 25 ] || break
  fi
  sleep 0.2
done
kill "$game" 2>/dev/null
wait "$game"
echo "status $?"
echo "icon $icon"
)");
    const GameRun run = RunGame("--seed 7 --data-dir " + (dir.path() / "data").string(),
                                "SDL_AUDIODRIVER=dummy timeout 200 " + VirtualDisplay() + "sh " +
                                    probe.string() + " " + KeepDriverLoaded());
    const size_t at = run.out.find("icon _NET_WM_ICON=");
    ASSERT_NE(at, std::string::npos) << "no icon on the window\n" << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("status 0")) << run.err;
    std::istringstream values(run.out.substr(run.out.find('=', at) + 1));
    std::vector<std::uint32_t> icon;
    std::string value;
    while (std::getline(values, value, ',')) icon.push_back(std::stoul(value));
    ASSERT_GE(icon.size(), 2u);
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    ASSERT_EQ(icon.size(), 2u + 64u * 64u);
    EXPECT_GT(std::set<std::uint32_t>(icon.begin() + 2, icon.end()).size(), 8u)
        << "the icon is a flat picture";
}

// The keys as a player presses them, through the X server rather than a script: Escape holds
// the match under the pause card, F12 saves that frame into the data directory, and Ctrl+Q
// ends the game with status 0 (a game that ignored it would be killed, and say so).
TEST(WindowRun, RealKeysPauseTakeAScreenshotAndQuit) {
    for (const char* tool : {"xvfb-run", "xdotool"}) {
        const std::string probe = "command -v " + std::string(tool) + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) != 0) {
            GTEST_SKIP() << tool << " is not installed (xvfb, xdotool)";
        }
    }
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    const std::filesystem::path shot = data / "screenshots" / "screen_540x960_0.png";
    const std::filesystem::path probe = dir.Write("probe.sh", R"(
shot=$1
shift
"$@" &
game=$!
win=
for _ in $(seq 600); do
  kill -0 "$game" 2>/dev/null || break
  win=$(xdotool search --pid "$game" 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  sleep 0.2
done
if [ -n "$win" ]; then
  xdotool windowfocus --sync "$win"
  xdotool key Escape
  # The card slides in over a third of a second of frames, which a slow build stretches.
  sleep 4
  xdotool key F12
  for _ in $(seq 300); do [ -f "$shot" ] && break; sleep 0.1; done
  sleep 0.5
  xdotool key ctrl+q
fi
for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill "$game" 2>/dev/null && echo "killed: Ctrl+Q did not end the game"
wait "$game"
echo "status $?"
)");
    const GameRun run =
        RunGame("--seed 7 --size 540x960 --data-dir " + data.string(),
                "SDL_AUDIODRIVER=dummy timeout 200 " + VirtualDisplay() + "sh " + probe.string() +
                    " " + shot.string() + " " + KeepDriverLoaded());
    EXPECT_THAT(run.out, HasSubstr("status 0")) << run.out << run.err;
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << "F12 saved nothing\n" << run.out << run.err;
    // The card's navy down its left side, top to bottom, where the match shows grass.
    for (const int y : {230, 480, 730}) {
        const Rgb c = picture.At(90, y);
        EXPECT_GT(c.b, c.g + 15) << "no pause card at 90," << y << ": " << c.r << "," << c.g << ","
                                 << c.b;
    }
}

}  // namespace
}  // namespace hb::test
