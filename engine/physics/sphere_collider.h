#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace hb {

// A sphere around a local-space centre. The radius scales with the largest axis of the
// object's world scale, so a squashed object keeps a round, enclosing collider.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};  // local space
    float radius = 0.5f;     // local units

    WorldShape ComputeShape() const override;
};

}  // namespace hb
