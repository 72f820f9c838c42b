#pragma once

#include <glm/glm.hpp>

#include "engine/physics/world_shape.h"
#include "engine/render/aabb.h"

// Intersection tests behind ray casts and contact sweeps. Times are in units of the given
// direction or displacement; every test answers the first time in [0, tMax] (0 when the
// two already touch at the start).
namespace hb::geometry {

// Slab test. `axis` receives the axis whose face the ray enters through, or -1 when the
// origin is inside the box.
bool RayAabb(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& min,
             const glm::vec3& max, float tMax, float& t, int& axis);
bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
               float tMax, float& t);
// A sphere moving from `start` by `displacement` (t in [0, 1]) against a box.
bool SweepSphereAabb(const glm::vec3& start, const glm::vec3& displacement, float radius,
                     const glm::vec3& min, const glm::vec3& max, float& t);

// `mover` is in its place at the end of the frame and got there by `displacement`
// relative to `other` (which is taken as still). Answers the first touch as a fraction of
// the frame. Box movers sweep their axis-aligned bound against boxes; spheres meet the
// oriented box.
bool Sweep(const WorldShape& mover, const glm::vec3& displacement, const WorldShape& other,
           float& t);

}  // namespace hb::geometry
