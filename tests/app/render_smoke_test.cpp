#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "picture.h"
#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The RenderTest scene in the real window under a virtual X server, with SDL_mixer on its
// dummy audio driver, as CI runs it. One run feeds every check, so the test stays quick.
class RenderSmoke : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return;
        available_ = true;
        dir_ = new TempDir();
        std::filesystem::path shot = dir_->path() / "shot.png", dump = dir_->path() / "dump.json";
        std::filesystem::path script =
            dir_->Write("s.txt", "scene RenderTest\nframes 20\nscreenshot " + shot.string() +
                                     "\nkey F12\nframes 3\nscreenshot " +
                                     (dir_->path() / "toast.png").string() + "\ndump " +
                                     dump.string() + "\nquit\n");
        std::string command = "SDL_AUDIODRIVER=dummy " + VirtualDisplay() + KeepDriverLoaded() +
                              std::string(HB_HUEBRAWL) + " --size 540x960 --seed 3 --data-dir " +
                              (dir_->path() / "data").string() + " --script " + script.string() +
                              " >" + (dir_->path() / "out").string() + " 2>" +
                              (dir_->path() / "err").string() + " </dev/null";
        int raw = std::system(command.c_str());
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        err_ = new std::string(Slurp(dir_->path() / "err"));
        picture_ = new Picture(shot);
        std::string text = Slurp(dump);
        dump_ = new nlohmann::json(nlohmann::json::parse(text, nullptr, false));
    }
    static void TearDownTestSuite() {
        delete picture_;
        delete dump_;
        delete err_;
        delete dir_;
    }
    void SetUp() override {
        if (!available_) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_EQ(status_, 0) << *err_;
        ASSERT_TRUE(picture_->loaded()) << *err_;
    }

    static inline bool available_ = false;
    static inline int status_ = -1;
    static inline TempDir* dir_ = nullptr;
    static inline std::string* err_ = nullptr;
    static inline Picture* picture_ = nullptr;
    static inline nlohmann::json* dump_ = nullptr;
};

// The scene's layout puts the title panel across the top, the arena in the middle and the
// buttons at the bottom, at the window's size.
TEST_F(RenderSmoke, EachRegionShowsWhatTheSceneHasThere) {
    ExpectRenderTestRegions(*picture_);
}

TEST_F(RenderSmoke, DisabledButtonIsDrawnWithItsDisabledTint) {
    // Its colour is (90, 170, 255); the disabled tint darkens it and makes it see-through.
    Rgb locked = picture_->At(185, 905);
    EXPECT_LT(locked.b, 235);
    EXPECT_LT(locked.g, 165);
}

// The script's key goes the way of the real key: the capture lands in the data directory's
// screenshots folder, the log names it, and a toast over the bottom of the screen says so.
TEST_F(RenderSmoke, F12FromAScriptSavesAScreenshotAndSaysWhere) {
    const std::filesystem::path saved =
        dir_->path() / "data" / "screenshots" / "screen_540x960_0.png";
    EXPECT_TRUE(Picture(saved).loaded()) << *err_;
    ASSERT_FALSE(dump_->is_discarded()) << *err_;
    EXPECT_THAT((*dump_)["log"].get<std::vector<std::string>>(),
                Contains(HasSubstr("screenshot saved to " + saved.string())));
    const Picture toast(dir_->path() / "toast.png");
    ASSERT_TRUE(toast.loaded()) << *err_;
    // The toast's dark panel spans the width near the bottom; its white text sits inside.
    const Rgb before = picture_->At(30, 915), after = toast.At(30, 915);
    EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 2);
    EXPECT_GT(toast.Count(20, 890, 520, 940, [](Rgb c) { return c.r > 200 && c.g > 200; }), 50);
    // The capture itself was taken before the toast went up.
    const Picture capture(saved);
    ASSERT_TRUE(capture.loaded());
    const Rgb captured = capture.At(30, 915);
    EXPECT_EQ(captured.r + captured.g + captured.b, before.r + before.g + before.b);
}

TEST_F(RenderSmoke, AudioDeviceOpensAndPlaysTheScenesChime) {
    ASSERT_FALSE(dump_->is_discarded()) << *err_;
    // What the window says of the machine goes to standard error, and stays out of the dump.
    EXPECT_THAT(*err_, HasSubstr("info: audio: device opened (dummy"));
    EXPECT_THAT(*err_, HasSubstr("info: audio: first clip played: \"render_test_chime\""));
    EXPECT_THAT(dump_->dump(), Not(HasSubstr("audio: device opened")));
}

}  // namespace
}  // namespace hb::test
