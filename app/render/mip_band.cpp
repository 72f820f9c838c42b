#include "app/render/mip_band.h"

#include <cstddef>

namespace hb::gfx {

MipRows HalfRows(int top, int bottom) {
    const int first = top >> 1;
    return {first, ((bottom + 1) >> 1) - first};
}

void HalveRows(const uint8_t* level, int width, MipRows rows, uint8_t* half) {
    const size_t stride = static_cast<size_t>(width) * 4;
    const int halfWidth = width / 2;
    for (int y = rows.first; y < rows.first + rows.count; ++y) {
        const uint8_t* a = level + static_cast<size_t>(2 * y) * stride;
        const uint8_t* b = a + stride;
        uint8_t* out = half + static_cast<size_t>(y) * (stride / 2);
        for (int x = 0; x < halfWidth; ++x, a += 8, b += 8, out += 4) {
            for (int c = 0; c < 4; ++c) {
                out[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
            }
        }
    }
}

}  // namespace hb::gfx
