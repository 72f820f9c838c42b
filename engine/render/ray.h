#pragma once

#include <glm/vec3.hpp>

namespace hb {

// A half-line in world space. Producers (Camera::ScreenPointToRay) give a unit direction;
// distances along the ray are then in world units.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hb
