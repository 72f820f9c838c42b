#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "run_game.h"

namespace hb::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

struct Rgb {
    int r, g, b;
};

// A screenshot, top row first (as the PNG stores it).
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        pixels_.reset(stbi_load(file.string().c_str(), &width_, &height_, nullptr, 3));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        }
        return n;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
};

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
        std::string command = "SDL_AUDIODRIVER=dummy xvfb-run -a " + KeepDriverLoaded() +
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

TEST_F(RenderSmoke, ScreenshotHasTheWindowSize) {
    EXPECT_EQ(picture_->width(), 540);
    EXPECT_EQ(picture_->height(), 960);
}

// Points are in screenshot pixels, top row first; the scene's layout puts the title
// panel across the top, the arena in the middle and the buttons at the bottom.
TEST_F(RenderSmoke, EachRegionShowsWhatTheSceneHasThere) {
    const Picture& p = *picture_;
    Rgb panel = p.At(70, 130);  // the white title panel, left of its text
    EXPECT_GT(panel.r, 230);
    EXPECT_GT(panel.g, 230);
    EXPECT_GT(panel.b, 230);
    Rgb sky = p.At(525, 120);  // beside the panel: the camera's sky blue
    EXPECT_GT(sky.b, sky.r + 60);
    EXPECT_GT(sky.b, 200);
    Rgb ground = p.At(270, 720);  // between the fighters and the buttons: grass
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30);
    Rgb button = p.At(150, 800);  // the orange PLAY button's face
    EXPECT_GT(button.r, 200);
    EXPECT_LT(button.b, 110);
    EXPECT_GT(button.r, button.g + 40);
}

TEST_F(RenderSmoke, RedFighterIsDrawnInItsColour) {
    // The cheering red fighter stands left of centre in the arena.
    int red = picture_->Count(40, 420, 240, 680,
                              [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 110; });
    EXPECT_GT(red, 1500);
    // Grey is not red: the middle fighter keeps its own colour.
    int redInMiddle = picture_->Count(240, 450, 300, 560,
                                      [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 110; });
    EXPECT_LT(redInMiddle, 50);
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
    std::vector<std::string> log = (*dump_)["log"].get<std::vector<std::string>>();
    EXPECT_THAT(log, Contains(HasSubstr("audio: device opened (dummy")));
    EXPECT_THAT(log, Contains(HasSubstr("audio: first clip played: \"render_test_chime\"")));
}

}  // namespace
}  // namespace hb::test
