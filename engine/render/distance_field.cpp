#include "engine/render/distance_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb {
namespace {

constexpr float kFar = 1e20f;

// Squared distance transform of one row or column: d[q] = min over p of (q - p)^2 + f[p].
void Transform1d(const float* f, int n, float* d, int* v, float* z) {
    auto intersection = [f](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * q - 2 * p);
    };
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    for (int q = 1; q < n; ++q) {
        float s = intersection(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// In place: grid holds 0 at seed pixels and kFar elsewhere, and ends as squared distances.
void Transform2d(std::vector<float>& grid, int w, int h) {
    int n = std::max(w, h);
    std::vector<float> f(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
        Transform1d(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &grid[static_cast<size_t>(y) * w];
        std::copy(row, row + w, f.begin());
        Transform1d(f.data(), w, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, row);
    }
}

}  // namespace

void SignedDistance(const std::vector<uint8_t>& coverage, int width, int height,
                    std::vector<float>& out) {
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<float> toInside(count), toOutside(count);
    for (size_t i = 0; i < count; ++i) {
        bool inside = coverage[i] >= 128;
        toInside[i] = inside ? 0.0f : kFar;
        toOutside[i] = inside ? kFar : 0.0f;
    }
    Transform2d(toInside, width, height);
    Transform2d(toOutside, width, height);
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Pixel centres sit half a pixel from the edge between an inside and an outside
        // pixel, hence the half-pixel shift.
        out[i] =
            coverage[i] >= 128 ? std::sqrt(toOutside[i]) - 0.5f : -(std::sqrt(toInside[i]) - 0.5f);
    }
}

}  // namespace hb
