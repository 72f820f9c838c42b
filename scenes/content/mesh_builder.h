#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace hb {

// Assembles low-poly procedural meshes from simple solids with vertex colours. Faces are flat
// shaded (each triangle has its own vertices) unless said otherwise, which gives the faceted
// toy look and lets one mesh carry many colours. Everything added goes through the current
// transform, so a part can be placed, turned and squashed before it is added.
//
// Winding is left to MeshData::OrientToNormals in Finish: every face is added with a point
// known to lie inside its solid, which fixes the outward normal.
class MeshBuilder {
public:
    void SetTransform(const glm::mat4& m) { transform_ = m; }
    void ResetTransform() { transform_ = glm::mat4(1.0f); }

    // One flat triangle, facing away from `inside`.
    void Triangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, Color color,
                  const glm::vec3& inside);
    // A flat quad p0 p1 p2 p3 (in order round its edge), facing away from `inside`.
    void Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
              Color color, const glm::vec3& inside);
    void Box(const glm::vec3& center, const glm::vec3& size, Color color);
    // A faceted frustum standing on `base` (a cylinder when the radii match, a cone when the
    // top radius is 0), with `sides` faces round it and caps where the radius is not 0.
    void Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height,
                 int sides, Color color);
    // A faceted ellipsoid of `segments` around and `rings` pole to pole. `roughness` moves
    // each vertex in or out by up to that fraction (seeded), for rocks and bushes; `smooth`
    // shares vertices and normals for a round look instead.
    void Ellipsoid(const glm::vec3& center, const glm::vec3& radii, int segments, int rings,
                   Color color, float roughness = 0.0f, uint32_t seed = 0, bool smooth = false);

    // Starts a new sub-mesh: triangles added from now on use the next material slot.
    void NextSubMesh();

    // The finished mesh: winding fixed, bounds computed, sub-meshes closed.
    MeshData Finish();

private:
    glm::vec3 Apply(const glm::vec3& p) const { return glm::vec3(transform_ * glm::vec4(p, 1)); }
    glm::vec3 ApplyNormal(const glm::vec3& n) const;
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, Color color);

    MeshData data_;
    glm::mat4 transform_{1.0f};
    uint32_t subMeshStart_ = 0;
};

}  // namespace hb
