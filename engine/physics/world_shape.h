#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/aabb.h"
#include "engine/render/ray.h"

namespace hb {

// A collider's volume placed in world space for one query or one frame: an oriented box or
// a sphere, with its axis-aligned bound. Colliders produce it; the queries below and the
// contact sweep consume it, so each shape's math lives in one place.
struct WorldShape {
    enum class Kind : uint8_t { Box, Sphere };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.0f};
    // Box only: unit world axes and the half lengths along them.
    std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;  // sphere only
    Aabb bounds;

    // A local box (centre, full size) carried through a local-to-world matrix. A sheared
    // matrix (non-uniform scale under a rotated parent) is treated as if its axes were
    // square to each other.
    static WorldShape Box(const glm::mat4& localToWorld, const glm::vec3& center,
                          const glm::vec3& size);
    static WorldShape Sphere(const glm::vec3& center, float radius);

    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // Entry distance (0 when the origin is inside) and outward normal at the entry point,
    // no farther than maxDistance along a unit direction.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const;

    // Box only: a world point or direction in the box's frame, centre at the origin.
    glm::vec3 ToLocalPoint(const glm::vec3& world) const { return ToLocalVector(world - center); }
    glm::vec3 ToLocalVector(const glm::vec3& v) const {
        return {glm::dot(v, axes[0]), glm::dot(v, axes[1]), glm::dot(v, axes[2])};
    }
    glm::vec3 ToWorldVector(const glm::vec3& v) const {
        return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z;
    }
};

}  // namespace hb
