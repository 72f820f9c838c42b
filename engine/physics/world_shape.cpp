/*
 * Builds world-space boxes and spheres and answers closest-point and ray queries on them. The two
 * factories fill in the bounds along with the shape, so changing a field afterwards leaves the
 * bounds stale. Box queries move the input into the box's own frame, work there against plus and
 * minus halfExtents, and turn the result back into world space.
 */
#include "engine/physics/world_shape.h"

#include <cmath>

#include "engine/physics/geometry.h"

namespace hb {

WorldShape WorldShape::Box(const glm::mat4& localToWorld, const glm::vec3& center,
                           const glm::vec3& size) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 column(localToWorld[i]);
        float scale = glm::length(column);
        // A zero scale flattens the box; keep a valid axis so queries stay defined.
        if (scale > 0.0f) s.axes[i] = column / scale;
        // The matrix scale lives in the extents because the axes are unit length: size 2 under
        // scale 3 gives a half extent of 3.
        s.halfExtents[i] = std::abs(size[i]) * 0.5f * scale;
    }
    // Sums each axis's share per world direction: half extents (1, 1, 1) turned 45 degrees about z
    // reach about 1.41 along x and y.
    glm::vec3 reach(0.0f);
    for (int i = 0; i < 3; ++i) reach += glm::abs(s.axes[i]) * s.halfExtents[i];
    s.bounds = {s.center - reach, s.center + reach};
    return s;
}

WorldShape WorldShape::Sphere(const glm::vec3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    s.bounds = {center - glm::vec3(s.radius), center + glm::vec3(s.radius)};
    return s;
}

glm::vec3 WorldShape::ClosestPoint(const glm::vec3& point) const {
    if (kind == Kind::Sphere) {
        glm::vec3 d = point - center;
        float distance = glm::length(d);
        // Points inside come back unchanged, which also keeps a point at the centre from dividing
        // by zero.
        return distance <= radius ? point : center + d * (radius / distance);
    }
    glm::vec3 local = glm::clamp(ToLocalPoint(point), -halfExtents, halfExtents);
    return center + ToWorldVector(local);
}

bool WorldShape::Raycast(const Ray& ray, float maxDistance, float& distance,
                         glm::vec3& normal) const {
    if (kind == Kind::Sphere) {
        if (!geometry::RaySphere(ray.origin, ray.direction, center, radius, maxDistance, distance))
            return false;
        glm::vec3 out = ray.GetPoint(distance) - center;
        float length = glm::length(out);
        // A ray starting inside has no entry point, so its normal faces back along the ray.
        normal = distance > 0.0f && length > 0.0f ? out / length : -ray.direction;
        return true;
    }
    glm::vec3 origin = ToLocalPoint(ray.origin);
    glm::vec3 dir = ToLocalVector(ray.direction);
    int axis = -1;
    if (!geometry::RayAabb(origin, dir, -halfExtents, halfExtents, maxDistance, distance, axis))
        return false;
    if (axis < 0) {
        normal = -ray.direction;
    } else {
        // The entry face looks against the ray: moving towards +x enters through the -x face.
        normal = axes[axis] * (dir[axis] > 0.0f ? -1.0f : 1.0f);
    }
    return true;
}

}  // namespace hb
