/*
 * Shrinks a sprite that sits somewhere in a larger texture to a given mip level. MipRectOf finds
 * the texels of that level the sprite touches, and DownsampleSprite averages the sprite's pixels
 * into a tightly packed, four-channel buffer covering such a rect.
 */
#include "app/render/mip_band.h"

#include <algorithm>
#include <cstddef>

namespace hb::gfx {

TexelRect MipRectOf(TexelRect sprite, int level) {
    if (sprite.width <= 0 || sprite.height <= 0) return {sprite.x >> level, sprite.y >> level};
    const int x0 = sprite.x >> level, y0 = sprite.y >> level;
    // The last covered pixel is shifted, not the one after it. At level 2, x = 3 and width 6 cover
    // pixels 3 to 8, hence texels 0 to 2.
    const int x1 = (sprite.x + sprite.width - 1) >> level;
    const int y1 = (sprite.y + sprite.height - 1) >> level;
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void DownsampleSprite(const uint8_t* pixels, TexelRect sprite, int level, TexelRect rect,
                      uint8_t* out) {
    const int block = 1 << level;
    const unsigned area = static_cast<unsigned>(block * block);
    const size_t stride = static_cast<size_t>(sprite.width) * 4;
    for (int ty = rect.y; ty < rect.y + rect.height; ++ty) {
        // The block's rows and columns that fall inside the sprite; the rest are zeros.
        const int top = std::max(ty * block, sprite.y) - sprite.y;
        const int bottom = std::min((ty + 1) * block, sprite.y + sprite.height) - sprite.y;
        for (int tx = rect.x; tx < rect.x + rect.width; ++tx, out += 4) {
            const int left = std::max(tx * block, sprite.x) - sprite.x;
            const int right = std::min((tx + 1) * block, sprite.x + sprite.width) - sprite.x;
            unsigned sum[4] = {0, 0, 0, 0};
            for (int y = top; y < bottom; ++y) {
                const uint8_t* p =
                    pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(left) * 4;
                for (int x = left; x < right; ++x, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            // Dividing by the whole block fades edges that are only partly covered; area / 2
            // rounds to nearest. At level 1, a single 255 gives (255 + 2) / 4 = 64.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + area / 2) / area);
        }
    }
}

}  // namespace hb::gfx
