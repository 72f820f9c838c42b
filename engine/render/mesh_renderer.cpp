/*
 * Recomputes the drawn mesh's world bounds on every call, caching nothing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/transform.h"

namespace hb {

Aabb MeshRenderer::bounds() const {
    return mesh.localBounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace hb
