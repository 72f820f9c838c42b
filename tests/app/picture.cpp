#include "picture.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace hb::test {

Picture::Picture(const std::filesystem::path& file) {
    pixels_.reset(stbi_load(file.string().c_str(), &width_, &height_, nullptr, 3));
}

void Picture::Free::operator()(unsigned char* p) const {
    stbi_image_free(p);
}

// Points are in screenshot pixels, top row first.
void ExpectRenderTestRegions(const Picture& p) {
    ASSERT_TRUE(p.loaded());
    EXPECT_EQ(p.width(), 540);
    EXPECT_EQ(p.height(), 960);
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
    // The cheering red fighter stands left of centre in the arena; grey is not red, so the
    // middle fighter keeps its own colour.
    auto red = [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 110; };
    EXPECT_GT(p.Count(40, 420, 240, 680, red), 1500);
    EXPECT_LT(p.Count(240, 450, 300, 560, red), 50);
}

}  // namespace hb::test
