#pragma once

#include <utility>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace hb {

// Draws one mesh at its object's transform.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(Mesh m, Material mat = {}) : mesh(std::move(m)) {
        materials.front() = std::move(mat);
    }

    Mesh mesh;

    // The mesh's local bounds carried through the object's full transform.
    Aabb bounds() const override;
};

}  // namespace hb
