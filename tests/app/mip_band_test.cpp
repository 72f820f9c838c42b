// The atlas's smaller mipmap levels are made on the CPU from the rows a paint changed.
#include "app/render/mip_band.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace hb::gfx {
namespace {

TEST(HalfRowsTest, ABandReachesTheRowsOfTheNextLevelItsBlocksTouch) {
    struct Case {
        int top, bottom, first, count;
    };
    const Case cases[] = {
        {0, 256, 0, 128},  // the whole level
        {10, 11, 5, 1},    // one row
        {11, 12, 5, 1},    // the other row of the same block
        {11, 13, 5, 2},    // straddles two blocks
        {0, 0, 0, 0},      // nothing painted
    };
    for (const Case& c : cases) {
        const MipRows rows = HalfRows(c.top, c.bottom);
        EXPECT_EQ(rows.first, c.first) << c.top << ".." << c.bottom;
        EXPECT_EQ(rows.count, c.count) << c.top << ".." << c.bottom;
    }
}

// A 4x4 level: the left half opaque red, the right half transparent, one white texel.
std::vector<uint8_t> Level() {
    std::vector<uint8_t> level(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &level[static_cast<size_t>((y * 4 + x) * 4)];
            p[0] = 255;
            p[3] = 255;
        }
    }
    uint8_t* white = &level[static_cast<size_t>((3 * 4 + 3) * 4)];
    white[0] = white[1] = white[2] = white[3] = 255;
    return level;
}

TEST(HalveRowsTest, EachTexelIsTheRoundedAverageOfItsBlock) {
    const std::vector<uint8_t> level = Level();
    std::vector<uint8_t> half(2 * 2 * 4, 0xAB);
    HalveRows(level.data(), 4, {0, 2}, half.data());
    const uint8_t red[4] = {255, 0, 0, 255}, clear[4] = {0, 0, 0, 0};
    EXPECT_TRUE(std::equal(red, red + 4, &half[0]));      // top left: all red
    EXPECT_TRUE(std::equal(clear, clear + 4, &half[4]));  // top right: all clear
    EXPECT_TRUE(std::equal(red, red + 4, &half[8]));      // bottom left
    const uint8_t lit[4] = {64, 64, 64, 64};              // (255 + 2) / 4
    EXPECT_TRUE(std::equal(lit, lit + 4, &half[12]));     // bottom right: a quarter white
}

// A band writes only its own rows of the smaller level, the same as a whole pass gives.
TEST(HalveRowsTest, ABandWritesOnlyItsRows) {
    const std::vector<uint8_t> level = Level();
    std::vector<uint8_t> whole(2 * 2 * 4, 0), band(2 * 2 * 4, 0xAB);
    HalveRows(level.data(), 4, {0, 2}, whole.data());
    HalveRows(level.data(), 4, {1, 1}, band.data());
    EXPECT_TRUE(std::all_of(band.begin(), band.begin() + 8, [](uint8_t v) { return v == 0xAB; }));
    EXPECT_TRUE(std::equal(band.begin() + 8, band.end(), whole.begin() + 8));
}

}  // namespace
}  // namespace hb::gfx
