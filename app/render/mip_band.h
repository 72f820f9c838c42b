#pragma once

#include <cstdint>

namespace hb::gfx {

// A rectangle of texels of one level of a texture.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The texels of mipmap level `level` whose blocks of level-0 texels hold any of `sprite`'s.
TexelRect MipRectOf(TexelRect sprite, int level);

// Fills `out` (rect.width x rect.height texels, RGBA8, rows in order) with the texels of
// mipmap level `level` in `rect`, each the rounded average of its square block of level 0,
// where level 0 holds the sprite's `pixels` (RGBA8, rows in order) and is transparent around
// it. That is the whole truth of those texels when the sprite's neighbours are further from
// it than a block is wide, as the atlas's padding keeps them up to its last level. On the
// CPU, because a driver that rasterises in software makes mipmaps with a draw of its own,
// whose shader compiles the first time, mid-frame.
void DownsampleSprite(const uint8_t* pixels, TexelRect sprite, int level, TexelRect rect,
                      uint8_t* out);

}  // namespace hb::gfx
