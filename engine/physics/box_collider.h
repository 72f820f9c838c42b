#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace hb {

// A box in the object's local space, carried through the object's full transform. Ray casts
// and swept spheres meet the oriented box; the box's own sweep and bounds() use its
// axis-aligned bound.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};  // local space
    glm::vec3 size{1.0f};    // local space, full edge lengths

    WorldShape ComputeShape() const override;
};

}  // namespace hb
