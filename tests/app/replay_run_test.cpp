// A run recorded with --record plays back headless to the same end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "run_game.h"

namespace hb::test {
namespace {

using Json = nlohmann::json;

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Taps, a drag, a key and the autoplayer, in a window when there is a display server to
// make one: the recording, played back headless with no seed given, ends on the same state.
TEST(ReplayRun, ARecordedRunPlaysBackToTheSameDump) {
    TempDir dir;
    const bool windowed = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::filesystem::path recording = dir.path() / "run.txt";
    const std::filesystem::path recorded = dir.path() / "recorded.json";
    const std::filesystem::path played = dir.path() / "played.json";
    const std::string script = dir.Write("s.txt",
                                         "frames 20\n"
                                         "tap 270 300\n"
                                         "frames 10\n"
                                         "drag 270 200 300 600 0.2\n"
                                         "key Space\n"
                                         "ads close\n"
                                         "bot on\n"
                                         "wait 12\n"
                                         "bot off\n"
                                         "tap 100 100\n"
                                         "frames 10\n"
                                         "dump " +
                                             recorded.string() +
                                             "\n"
                                             "quit\n")
                                   .string();
    const std::string args = "--seed 7 --data-dir " + (dir.path() / "rec").string() + " --record " +
                             recording.string() + " --script " + script;
    const GameRun run = windowed ? RunGame(args, "SDL_AUDIODRIVER=dummy timeout 240 " +
                                                     VirtualDisplay() + KeepDriverLoaded())
                                 : RunGame("--headless " + args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string lines = ReadText(recording);
    EXPECT_THAT(lines, ::testing::HasSubstr("\nseed 7\n"));
    EXPECT_THAT(lines, ::testing::HasSubstr("\npress 270 300\nframes 1\nrelease\n"));
    EXPECT_THAT(lines, ::testing::HasSubstr("\nkey space\n"));
    EXPECT_THAT(lines, ::testing::HasSubstr("\nads close\n"));
    EXPECT_THAT(lines, ::testing::Not(::testing::HasSubstr("bot on")));

    std::ofstream(recording, std::ios::app) << "dump " << played.string() << "\n";
    const GameRun playback = RunGame("--headless --data-dir " + (dir.path() / "play").string() +
                                     " --script " + recording.string());
    ASSERT_EQ(playback.status, 0) << playback.err;

    // The same text: the window's own lines about the machine (the audio device, its band)
    // stay out of the dump's log, and a sound's channel is the one the game chose on its own
    // clock, whatever the device's buffering.
    const Json a = ReadJson(recorded);
    EXPECT_GT(a["frame"].get<int>(), 700);
    EXPECT_FALSE(a["sounds"].empty());
    EXPECT_EQ(ReadText(recorded), ReadText(played));
}

}  // namespace
}  // namespace hb::test

namespace hb::test {
namespace {

// Recorded headless, the playback's dump is the very same text, its log included: nothing the
// recording does shows in the game.
TEST(ReplayRun, AHeadlessRecordingPlaysBackToTheSameBytes) {
    TempDir dir;
    const std::filesystem::path recording = dir.path() / "run.txt";
    const std::string script = dir.Write("s.txt",
                                         "frames 5\nset record.money 300\ntap 270 300\n"
                                         "drag 100 100 400 500 0.1\nkey Left\nbot on\nwait 6\n"
                                         "dump " +
                                             (dir.path() / "a.json").string() + "\n")
                                   .string();
    const GameRun run = RunGame("--headless --seed 11 --data-dir " + (dir.path() / "a").string() +
                                " --record " + recording.string() + " --script " + script);
    ASSERT_EQ(run.status, 0) << run.err;
    std::ofstream(recording, std::ios::app) << "dump " << (dir.path() / "b.json").string() << "\n";
    const GameRun playback = RunGame("--headless --data-dir " + (dir.path() / "b").string() +
                                     " --script " + recording.string());
    ASSERT_EQ(playback.status, 0) << playback.err;
    EXPECT_THAT(ReadText(recording), ::testing::HasSubstr("\nset record.money 300\n"));
    EXPECT_EQ(ReadText(dir.path() / "a.json"), ReadText(dir.path() / "b.json"));
}

}  // namespace
}  // namespace hb::test
