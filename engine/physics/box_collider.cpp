/*
 * Builds the box anew on each call from the current center and size.
 */
#include "engine/physics/box_collider.h"

#include "engine/transform.h"

namespace hb {

WorldShape BoxCollider::ComputeShape() const {
    return WorldShape::Box(transform().localToWorldMatrix(), center, size);
}

}  // namespace hb
