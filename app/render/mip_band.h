#pragma once

#include <cstdint>

namespace hb::gfx {

// A band of rows of one mipmap level.
struct MipRows {
    int first = 0;
    int count = 0;
};

// The rows of the next smaller level that a change to rows [top, bottom) of a level reaches.
MipRows HalfRows(int top, int bottom);

// Writes `rows` of the level below `level`, an RGBA8 level `width` texels wide (even): each
// texel of `half` (the whole smaller level, width / 2 wide) becomes the rounded average of
// its 2x2 block of `level`. On the CPU, because a driver that rasterises in software makes
// mipmaps with a draw of its own, whose shader compiles the first time, mid-frame.
void HalveRows(const uint8_t* level, int width, MipRows rows, uint8_t* half);

}  // namespace hb::gfx
