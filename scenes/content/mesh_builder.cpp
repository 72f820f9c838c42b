/*
 * Collects triangles into one growing mesh and hands it over when finished. Box and Frustum break
 * down into Triangle and Quad, as does a faceted Ellipsoid, and Triangle works out the normal from
 * a point inside the solid; a smooth Ellipsoid writes shared vertices and indices itself. Normals
 * are right as soon as they are stored, but index order is not, so a mesh is ready for use only
 * after Finish. The transform stays in force for each later shape until it is set again, reset or
 * Finish is called.
 */
#include "scenes/content/mesh_builder.h"

#include <cmath>
#include <vector>

namespace hb {
namespace {

constexpr float kTau = 6.28318530718f;

// A small integer hash, so rough surfaces come out the same on every platform.
float Hash01(uint32_t x) {
    // Unsigned overflow wraps by definition, so the mixing is exact. The low 24 bits fit a float
    // without rounding, and the result runs from 0 to 1 with both ends included.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

// The inverse transpose keeps a normal square to its surface under uneven scaling. The transform
// must be invertible, so no axis may be scaled to 0.
glm::vec3 MeshBuilder::ApplyNormal(const glm::vec3& n) const {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
    return glm::normalize(normalMatrix * n);
}

uint32_t MeshBuilder::Vertex(const glm::vec3& p, const glm::vec3& n, Color color) {
    data_.positions.push_back(p);
    data_.normals.push_back(n);
    data_.colors.push_back(color);
    return static_cast<uint32_t>(data_.positions.size() - 1);
}

void MeshBuilder::Triangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                           Color color, const glm::vec3& inside) {
    const glm::vec3 a = Apply(p0), b = Apply(p1), c = Apply(p2);
    glm::vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    // The cross product's length is twice the area. Slivers and collapsed triangles are dropped
    // here, before the division below could blow up.
    if (length < 1e-9f) return;
    n /= length;
    // Only the normal is flipped, never the vertex order; Finish matches the winding to it. The
    // inside point goes through the same transform, so the test also holds for mirrored parts.
    if (glm::dot(n, (a + b + c) / 3.0f - Apply(inside)) < 0) n = -n;
    const uint32_t first = Vertex(a, n, color);
    Vertex(b, n, color);
    Vertex(c, n, color);
    data_.indices.insert(data_.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                       const glm::vec3& p3, Color color, const glm::vec3& inside) {
    // Each half gets its own normal, so a quad whose corners are not in one plane shows a crease
    // along p0 to p2.
    Triangle(p0, p1, p2, color, inside);
    Triangle(p0, p2, p3, color, inside);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, Color color) {
    const glm::vec3 h = size * 0.5f;
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. Each row
    // of faces walks round one side's edge.
    auto corner = [&](int i) {
        return center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    };
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        Quad(corner(f[0]), corner(f[1]), corner(f[2]), corner(f[3]), color, center);
    }
}

void MeshBuilder::Frustum(const glm::vec3& base, float bottomRadius, float topRadius, float height,
                          int sides, Color color) {
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    const glm::vec3 inside = base + glm::vec3(0, height * 0.5f, 0);
    auto ring = [&](const glm::vec3& c, float r, int i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
        return c + glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 b0 = ring(base, bottomRadius, i), b1 = ring(base, bottomRadius, i + 1);
        const glm::vec3 t0 = ring(top, topRadius, i), t1 = ring(top, topRadius, i + 1);
        // Where a radius is 0 the ring shrinks to a point, so each side is one triangle instead of
        // a quad.
        if (topRadius <= 0) {
            Triangle(b0, b1, top, color, inside);
        } else if (bottomRadius <= 0) {
            Triangle(base, t1, t0, color, inside);
        } else {
            Quad(b0, b1, t1, t0, color, inside);
        }
        if (bottomRadius > 0) Triangle(base, b1, b0, color, inside);
        if (topRadius > 0) Triangle(top, t0, t1, color, inside);
    }
}

void MeshBuilder::Ellipsoid(const glm::vec3& center, const glm::vec3& radii, int segments,
                            int rings, Color color, float roughness, uint32_t seed, bool smooth) {
    // Grid of unit directions, the seam and poles shared so rough vertices stay welded.
    std::vector<glm::vec3> unit((segments + 1) * (rings + 1));
    std::vector<float> bump(unit.size(), 1.0f);
    for (int j = 0; j <= rings; ++j) {
        const float phi = kTau * 0.5f * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float theta = kTau * static_cast<float>(i) / static_cast<float>(segments);
            unit[j * (segments + 1) + i] = {std::sin(phi) * std::cos(theta), -std::cos(phi),
                                            std::sin(phi) * std::sin(theta)};
            // Points that coincide must get the same bump or the surface would tear. All of a pole
            // row uses key 0, and the last column wraps to the first: with 8 segments, i = 8 and i
            // = 0 both give 0.
            const int key = (j == 0 || j == rings) ? 0 : i % segments;
            const uint32_t h = seed * 7919u + static_cast<uint32_t>(j * 131 + key);
            bump[j * (segments + 1) + i] = 1.0f + roughness * (Hash01(h) * 2.0f - 1.0f);
        }
    }
    auto point = [&](int j, int i) {
        const int k = j * (segments + 1) + i;
        return center + unit[k] * radii * bump[k];
    };
    if (!smooth) {
        for (int j = 0; j < rings; ++j) {
            for (int i = 0; i < segments; ++i) {
                const glm::vec3 a = point(j, i), b = point(j, i + 1);
                const glm::vec3 c = point(j + 1, i + 1), d = point(j + 1, i);
                if (j == 0) {
                    Triangle(a, c, d, color, center);
                } else if (j == rings - 1) {
                    Triangle(a, b, d, color, center);
                } else {
                    Quad(a, b, c, d, color, center);
                }
            }
        }
        return;
    }
    // Indices count from here, because the mesh may already hold other shapes.
    const auto first = static_cast<uint32_t>(data_.positions.size());
    for (int j = 0; j <= rings; ++j) {
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 u = unit[j * (segments + 1) + i];
            // The direction divided by the radii is the normal of the plain ellipsoid; roughness
            // moves the vertices but does not tilt these normals.
            Vertex(Apply(point(j, i)), ApplyNormal(u / radii), color);
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = first + j * stride + i, b = a + 1, d = a + stride, c = d + 1;
            // At the first ring a and b are the same point, at the last c and d are, so the
            // triangle with no area is skipped.
            if (j != 0) data_.indices.insert(data_.indices.end(), {a, b, c});
            if (j != rings - 1) data_.indices.insert(data_.indices.end(), {a, c, d});
        }
    }
}

void MeshBuilder::NextSubMesh() {
    const auto end = static_cast<uint32_t>(data_.indices.size());
    data_.subMeshes.push_back({subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
}

MeshData MeshBuilder::Finish() {
    // With no earlier split the list stays empty and the mesh is a single part; otherwise the
    // triangles since the last split still need their range.
    if (!data_.subMeshes.empty()) NextSubMesh();
    data_.OrientToNormals();
    data_.RecalculateBounds();
    // The builder is put back to its starting state, so it can be used for another mesh.
    MeshData out = std::move(data_);
    data_ = {};
    subMeshStart_ = 0;
    transform_ = glm::mat4(1.0f);
    return out;
}

}  // namespace hb
