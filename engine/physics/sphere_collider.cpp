/*
 * Places a local sphere in world space for the physics queries.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/transform.h"

namespace hb {

WorldShape SphereCollider::ComputeShape() const {
    const Transform& t = transform();
    // Mirrored axes count by size: a scale of (-3, 1, 2) multiplies the radius by 3.
    glm::vec3 scale = glm::abs(t.lossyScale());
    float largest = std::max({scale.x, scale.y, scale.z});
    return WorldShape::Sphere(t.TransformPoint(center), radius * largest);
}

}  // namespace hb
