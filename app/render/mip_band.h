#pragma once

#include <cstdint>

namespace hb::gfx {

// The rows of a smaller mipmap level that a change to rows [top, bottom) of level 0 reaches,
// for an image `height` rows high (a power of two times the level's, as the atlas is).
struct MipRows {
    int first = 0;
    int count = 0;
};
MipRows MipRowsFor(int top, int bottom, int level, int height);

// Fills `out` with `rows` of mipmap level `level` of an RGBA8 image (level 0 is `level0`,
// `width` by `height`, both multiples of 2^level): each texel is the rounded average of its
// square block of level 0, which is what a chain of 2x2 box filters gives, rounded once. On
// the CPU, because a driver that rasterises in software makes its mipmaps with a draw of its
// own, and the first one costs a shader compile at start-up.
void DownsampleRows(const uint8_t* level0, int width, int level, MipRows rows, uint8_t* out);

}  // namespace hb::gfx
