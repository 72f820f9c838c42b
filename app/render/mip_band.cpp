#include "app/render/mip_band.h"

#include <algorithm>

namespace hb::gfx {

MipRows MipRowsFor(int top, int bottom, int level, int height) {
    const int levelHeight = std::max(1, height >> level);
    const int first = std::clamp(top >> level, 0, levelHeight);
    const int end = std::clamp((bottom + (1 << level) - 1) >> level, first, levelHeight);
    return {first, end - first};
}

void DownsampleRows(const uint8_t* level0, int width, int level, MipRows rows, uint8_t* out) {
    const int block = 1 << level;
    const int levelWidth = std::max(1, width >> level);
    const unsigned area = static_cast<unsigned>(block * block);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < rows.count; ++y) {
        const uint8_t* top = level0 + static_cast<size_t>((rows.first + y) * block) * stride;
        for (int x = 0; x < levelWidth; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int by = 0; by < block; ++by) {
                const uint8_t* p = top + by * stride + static_cast<size_t>(x * block) * 4;
                for (int bx = 0; bx < block; ++bx, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            for (int c = 0; c < 4; ++c) *out++ = static_cast<uint8_t>((sum[c] + area / 2) / area);
        }
    }
}

}  // namespace hb::gfx
