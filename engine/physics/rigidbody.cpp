#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace hb {

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

// A body that comes back (a pooled ball shown again somewhere new) must not be swept from
// where it was hidden; placing it before or after this call in the same frame both work,
// because the previous position is only taken at the next contact step.
void Rigidbody::OnEnable() {
    ResetSweep();
    gameObject().scene().Service<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace hb
