#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace hb {

// An axis-aligned box, stored as its two corners. A default box is empty at the origin
// (min == max), which Encapsulate grows from.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Aabb FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }

    // Points on the faces count as inside.
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }

    // The smallest box holding this box after the affine transform m (rotation, scale and
    // translation): each output axis takes the absolute contribution of every input axis.
    Aabb Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
        glm::vec3 e = extents();
        glm::vec3 out(0.0f);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) out[row] += std::abs(m[col][row]) * e[col];
        }
        return {c - out, c + out};
    }

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

}  // namespace hb
