/*
 * Builds a strip of coloured vertex pairs the first time an id is asked for; later calls with that
 * id ignore the heights and colours passed.
 */
#include "scenes/content/gradient_backdrop.h"

#include <algorithm>

namespace hb {

Mesh GradientBackdropMesh(const std::string& id, std::span<const float> ys,
                          std::span<const Color> colors) {
    if (!MeshLibrary::Contains(id)) {
        MeshData m;
        // Entries past the end of the shorter span are dropped.
        const size_t bands = std::min(ys.size(), colors.size());
        for (size_t k = 0; k < bands; ++k) {
            for (float x : {-1.0f, 1.0f}) {
                m.positions.push_back({x, ys[k], 0.0f});
                m.normals.push_back({0, 0, -1});
                m.colors.push_back(colors[k]);
            }
        }
        // Written as k + 1 < bands, since bands - 1 would wrap round at zero bands.
        for (uint32_t k = 0; k + 1 < bands; ++k) {
            const uint32_t a = 2 * k;
            m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        MeshLibrary::Register(id, std::move(m));
    }
    return Mesh::Custom(id);
}

}  // namespace hb
