#pragma once

#include <glm/glm.hpp>

#include "engine/render/aabb.h"
#include "engine/render/ray.h"

namespace hb {

// An axis-aligned box in world space, in the centre-and-extents form game code asks for.
// It is a view of the engine's Aabb (corner form), which the renderer also uses; the two
// convert freely, so no box logic exists twice.
class Bounds {
public:
    Bounds() = default;
    Bounds(const glm::vec3& center, const glm::vec3& size)
        : box_(Aabb::FromCenterSize(center, size)) {}
    explicit Bounds(const Aabb& box) : box_(box) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds(Aabb{min, max});
    }

    glm::vec3 center() const { return box_.center(); }
    glm::vec3 extents() const { return box_.extents(); }
    glm::vec3 size() const { return box_.size(); }
    const glm::vec3& min() const { return box_.min; }
    const glm::vec3& max() const { return box_.max; }
    const Aabb& aabb() const { return box_; }

    void SetCenter(const glm::vec3& c) { *this = Bounds(c, size()); }
    void SetSize(const glm::vec3& s) { *this = Bounds(center(), s); }
    void SetMinMax(const glm::vec3& min, const glm::vec3& max) { box_ = {min, max}; }

    // Points on the faces count as inside, and boxes that share a face intersect.
    bool Contains(const glm::vec3& point) const { return box_.Contains(point); }
    bool Intersects(const Bounds& other) const { return box_.Intersects(other.box_); }
    // The point of the box nearest to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const {
        return glm::clamp(point, box_.min, box_.max);
    }
    float SqrDistance(const glm::vec3& point) const {
        glm::vec3 d = point - ClosestPoint(point);
        return glm::dot(d, d);
    }
    // Distance along the ray to where it enters the box; 0 when it starts inside. The
    // direction need not be unit length: distance is then in multiples of it.
    bool IntersectRay(const Ray& ray, float& distance) const;

    void Encapsulate(const glm::vec3& point) { box_.Encapsulate(point); }
    void Encapsulate(const Bounds& other) {
        box_.Encapsulate(other.box_.min);
        box_.Encapsulate(other.box_.max);
    }
    // Grows every side by amount / 2, so the size grows by amount.
    void Expand(float amount) {
        box_.min -= glm::vec3(amount * 0.5f);
        box_.max += glm::vec3(amount * 0.5f);
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;

private:
    Aabb box_;
};

}  // namespace hb
