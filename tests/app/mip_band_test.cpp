// The atlas's smaller mipmap levels are made on the CPU from each sprite's own pixels.
#include "app/render/mip_band.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace hb::gfx {
namespace {

TEST(MipRectTest, ALevelHoldsTheTexelsWhoseBlocksTouchTheSprite) {
    struct Case {
        TexelRect sprite;
        int level;
        TexelRect rect;
    };
    const Case cases[] = {
        {{0, 0, 8, 8}, 1, {0, 0, 4, 4}},    // aligned
        {{0, 0, 8, 8}, 3, {0, 0, 1, 1}},    // one texel holds it all
        {{6, 6, 4, 4}, 1, {3, 3, 2, 2}},    // aligned to the smaller level's grid
        {{5, 6, 4, 3}, 1, {2, 3, 3, 2}},    // straddling blocks on every side
        {{6, 6, 12, 12}, 3, {0, 0, 3, 3}},  // an atlas sprite inside its padding
    };
    for (const Case& c : cases) {
        const TexelRect r = MipRectOf(c.sprite, c.level);
        EXPECT_EQ(r.x, c.rect.x);
        EXPECT_EQ(r.y, c.rect.y);
        EXPECT_EQ(r.width, c.rect.width);
        EXPECT_EQ(r.height, c.rect.height);
    }
}

// A 2x2 sprite at (1, 1): opaque red, with a white texel at its top right.
std::vector<uint8_t> Sprite() {
    std::vector<uint8_t> pixels(2 * 2 * 4, 0);
    for (int i = 0; i < 4; ++i) {
        pixels[static_cast<size_t>(i * 4)] = 255;
        pixels[static_cast<size_t>(i * 4 + 3)] = 255;
    }
    uint8_t* white = &pixels[static_cast<size_t>(1 * 4)];
    white[1] = white[2] = 255;
    return pixels;
}

// Each texel is the rounded average of its block, the blocks' texels outside the sprite
// being transparent.
TEST(DownsampleSpriteTest, EachTexelAveragesItsBlockWithTransparencyAroundTheSprite) {
    const std::vector<uint8_t> pixels = Sprite();
    const TexelRect sprite{1, 1, 2, 2};
    const TexelRect rect = MipRectOf(sprite, 1);  // texels (0..1, 0..1): each holds one pixel
    ASSERT_EQ(rect.width * rect.height, 4);
    std::vector<uint8_t> out(16, 0xAB);
    DownsampleSprite(pixels.data(), sprite, 1, rect, out.data());
    // Red over a quarter of each block: (255 + 2) / 4 = 64.
    const uint8_t quarterRed[4] = {64, 0, 0, 64}, quarterWhite[4] = {64, 64, 64, 64};
    for (int texel = 0; texel < 4; ++texel) {
        const uint8_t* want = texel == 1 ? quarterWhite : quarterRed;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(out[static_cast<size_t>(texel * 4 + c)], want[c])
                << "texel " << texel << " channel " << c;
        }
    }
    // At level 2 the one texel's block of 16 holds all four pixels.
    const TexelRect whole = MipRectOf(sprite, 2);
    ASSERT_EQ(whole.width * whole.height, 1);
    std::vector<uint8_t> one(4);
    DownsampleSprite(pixels.data(), sprite, 2, whole, one.data());
    EXPECT_EQ(one[0], (4 * 255 + 8) / 16);
    EXPECT_EQ(one[1], (255 + 8) / 16);
    EXPECT_EQ(one[3], (4 * 255 + 8) / 16);
}

}  // namespace
}  // namespace hb::gfx
