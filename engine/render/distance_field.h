#pragma once

#include <cstdint>
#include <vector>

namespace hb {

// Turns a coverage mask (0..255, row-major) into a signed distance field: for every
// pixel, the distance in pixels to the nearest edge, positive inside (coverage >= 128).
// Exact Euclidean distances (Felzenszwalb and Huttenlocher's two-pass transform).
void SignedDistance(const std::vector<uint8_t>& coverage, int width, int height,
                    std::vector<float>& out);

}  // namespace hb
