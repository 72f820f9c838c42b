// The atlas's smaller mipmap levels are made on the CPU from the rows a paint changed.
#include "app/render/mip_band.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace hb::gfx {
namespace {

TEST(MipRowsTest, ABandReachesTheRowsOfEachLevelItsBlocksTouch) {
    struct Case {
        int top, bottom, level, height, first, count;
    };
    const Case cases[] = {
        {0, 256, 1, 256, 0, 128},   // the whole image
        {10, 11, 1, 256, 5, 1},     // one row
        {10, 11, 3, 256, 1, 1},     // one row, inside an 8-row block
        {7, 9, 3, 256, 0, 2},       // straddles two blocks
        {250, 256, 3, 256, 31, 1},  // the last block
        {0, 0, 2, 256, 0, 0},       // nothing painted
    };
    for (const Case& c : cases) {
        const MipRows rows = MipRowsFor(c.top, c.bottom, c.level, c.height);
        EXPECT_EQ(rows.first, c.first) << c.top << ".." << c.bottom << " level " << c.level;
        EXPECT_EQ(rows.count, c.count) << c.top << ".." << c.bottom << " level " << c.level;
    }
}

// An 8x8 image: the left half opaque red, the right half transparent, and one white texel.
std::vector<uint8_t> Image() {
    std::vector<uint8_t> image(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &image[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = 255;
            p[3] = 255;
        }
    }
    uint8_t* white = &image[static_cast<size_t>((5 * 8 + 6) * 4)];
    white[0] = white[1] = white[2] = white[3] = 255;
    return image;
}

TEST(DownsampleRowsTest, EachTexelIsTheRoundedAverageOfItsBlock) {
    const std::vector<uint8_t> image = Image();
    std::vector<uint8_t> level1(4 * 4 * 4);
    DownsampleRows(image.data(), 8, 1, {0, 4}, level1.data());
    auto at = [&](const std::vector<uint8_t>& l, int width, int x, int y) {
        return &l[static_cast<size_t>((y * width + x) * 4)];
    };
    EXPECT_EQ(at(level1, 4, 0, 0)[0], 255);  // inside the red half
    EXPECT_EQ(at(level1, 4, 1, 0)[3], 255);
    EXPECT_EQ(at(level1, 4, 2, 0)[3], 0);  // inside the transparent half
    // The white texel is a quarter of its block: (255 + 2) / 4 rounds to 64.
    const uint8_t* lit = at(level1, 4, 3, 2);
    EXPECT_EQ(lit[0], 64);
    EXPECT_EQ(lit[1], 64);
    EXPECT_EQ(lit[3], 64);

    // Level 3 is the whole image: half red, and the white sixty-fourth.
    std::vector<uint8_t> level3(4);
    DownsampleRows(image.data(), 8, 3, {0, 1}, level3.data());
    EXPECT_EQ(level3[0], (33 * 255 + 32) / 64);
    EXPECT_EQ(level3[1], (255 + 32) / 64);
    EXPECT_EQ(level3[3], (33 * 255 + 32) / 64);
}

// A band starting below the top reads only its own rows, and writes only its own.
TEST(DownsampleRowsTest, ABandIsTheSameAsThoseRowsOfTheWholeLevel) {
    const std::vector<uint8_t> image = Image();
    std::vector<uint8_t> whole(4 * 4 * 4), band(4 * 2 * 4 + 4, 0xAB);
    DownsampleRows(image.data(), 8, 1, {0, 4}, whole.data());
    DownsampleRows(image.data(), 8, 1, {2, 2}, band.data());
    EXPECT_TRUE(std::equal(band.begin(), band.begin() + 32, whole.begin() + 32));
    EXPECT_EQ(band[32], 0xAB);
}

}  // namespace
}  // namespace hb::gfx
