#include "engine/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb::geometry {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Below this a direction component counts as parallel to the slab.
constexpr float kParallel = 1e-12f;

float SqDistanceToAabb(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    glm::vec3 d = p - glm::clamp(p, min, max);
    return glm::dot(d, d);
}

glm::vec3 Corner(const glm::vec3& min, const glm::vec3& max, int bits) {
    return {(bits & 1) ? max.x : min.x, (bits & 2) ? max.y : min.y, (bits & 4) ? max.z : min.z};
}

// The side of the cylinder around segment a-b only; its ends are the capsule's spheres.
bool RayCylinderSide(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                     float r, float tMax, float& t) {
    glm::vec3 axis = b - a;
    float length = glm::length(axis);
    if (length <= 0.0f) return false;
    axis /= length;
    glm::vec3 m = o - a;
    glm::vec3 mPerp = m - glm::dot(m, axis) * axis;
    glm::vec3 dPerp = d - glm::dot(d, axis) * axis;
    float qa = glm::dot(dPerp, dPerp);
    if (qa < kParallel) return false;  // moving along the axis: only the end spheres can be met
    float qb = glm::dot(mPerp, dPerp);
    float qc = glm::dot(mPerp, mPerp) - r * r;
    float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return false;
    float hit = (-qb - std::sqrt(disc)) / qa;
    if (hit < 0.0f || hit > tMax) return false;
    float along = glm::dot(m + d * hit, axis);
    if (along < 0.0f || along > length) return false;
    t = hit;
    return true;
}

bool RayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b,
                float r, float tMax, float& t) {
    float best = kInf, hit = 0.0f;
    if (RayCylinderSide(o, d, a, b, r, tMax, hit)) best = hit;
    if (RaySphere(o, d, a, r, tMax, hit)) best = std::min(best, hit);
    if (RaySphere(o, d, b, r, tMax, hit)) best = std::min(best, hit);
    if (best == kInf) return false;
    t = best;
    return true;
}

bool SweepSphereBox(const WorldShape& sphere, const glm::vec3& displacement, const WorldShape& box,
                    float& t) {
    glm::vec3 start = box.ToLocalPoint(sphere.center - displacement);
    glm::vec3 move = box.ToLocalVector(displacement);
    return SweepSphereAabb(start, move, sphere.radius, -box.halfExtents, box.halfExtents, t);
}

bool SweepAabbAabb(const Aabb& mover, const glm::vec3& displacement, const Aabb& other, float& t) {
    // The mover's centre against the other box grown by the mover's half size.
    glm::vec3 half = mover.extents();
    int axis = 0;
    return RayAabb(mover.center() - displacement, displacement, other.min - half, other.max + half,
                   1.0f, t, axis);
}

}  // namespace

bool RayAabb(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& min,
             const glm::vec3& max, float tMax, float& t, int& axis) {
    float enter = 0.0f, exit = tMax;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < kParallel) {
            if (origin[i] < min[i] || origin[i] > max[i]) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float near = (min[i] - origin[i]) * inv;
        float far = (max[i] - origin[i]) * inv;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    t = enter;
    return true;
}

bool RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
               float tMax, float& t) {
    glm::vec3 m = origin - center;
    float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        t = 0.0f;
        return true;
    }
    float a = glm::dot(dir, dir);
    float b = glm::dot(m, dir);
    if (a < kParallel || b >= 0.0f) return false;  // still, or moving away
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    float hit = (-b - std::sqrt(disc)) / a;
    if (hit > tMax) return false;
    t = hit;
    return true;
}

// The sphere meets the box where its centre enters the box rounded by the radius. The
// rounded box's faces are the box grown by the radius; its edges and corners are capsules,
// tested only when the grown box is entered outside the faces' reach.
bool SweepSphereAabb(const glm::vec3& start, const glm::vec3& displacement, float radius,
                     const glm::vec3& min, const glm::vec3& max, float& t) {
    if (SqDistanceToAabb(start, min, max) <= radius * radius) {
        t = 0.0f;
        return true;
    }
    float hit = 0.0f;
    int axis = 0;
    glm::vec3 grow(radius);
    if (!RayAabb(start, displacement, min - grow, max + grow, 1.0f, hit, axis)) return false;
    glm::vec3 p = start + displacement * hit;
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < min[i]) below |= 1 << i;
        if (p[i] > max[i]) above |= 1 << i;
    }
    int outside = below | above;
    if ((outside & (outside - 1)) == 0) {  // beyond at most one face: a face region
        t = hit;
        return true;
    }
    if (outside == 7) {  // a corner region: the three edges that meet at the corner
        glm::vec3 corner = Corner(min, max, above);
        float best = kInf;
        for (int bit = 1; bit <= 4; bit <<= 1) {
            if (RayCapsule(start, displacement, corner, Corner(min, max, above ^ bit), radius, 1.0f,
                           hit))
                best = std::min(best, hit);
        }
        if (best == kInf) return false;
        t = best;
        return true;
    }
    return RayCapsule(start, displacement, Corner(min, max, below ^ 7), Corner(min, max, above),
                      radius, 1.0f, t);
}

bool Sweep(const WorldShape& mover, const glm::vec3& displacement, const WorldShape& other,
           float& t) {
    using Kind = WorldShape::Kind;
    if (mover.kind == Kind::Sphere && other.kind == Kind::Sphere) {
        return RaySphere(mover.center - displacement, displacement, other.center,
                         mover.radius + other.radius, 1.0f, t);
    }
    if (mover.kind == Kind::Sphere) return SweepSphereBox(mover, displacement, other, t);
    if (other.kind == Kind::Sphere) {
        // Seen from the box, the sphere comes towards it: same touch, same time.
        return SweepSphereBox(other, -displacement, mover, t);
    }
    return SweepAabbAabb(mover.bounds, displacement, other.bounds, t);
}

}  // namespace hb::geometry
