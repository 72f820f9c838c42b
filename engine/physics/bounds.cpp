/*
 * Runs the box's ray query through the shared slab test, with no far limit and the entry axis
 * dropped.
 */
#include "engine/physics/bounds.h"

#include <limits>

#include "engine/physics/geometry.h"

namespace hb {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    int axis = 0;
    return geometry::RayAabb(ray.origin, ray.direction, box_.min, box_.max,
                             std::numeric_limits<float>::infinity(), distance, axis);
}

}  // namespace hb
