#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Transform;

// Sits on its target's position every frame while the target exists.
class ParticleFollow : public Component {
public:
    Handle<Transform> targetFollow;

protected:
    void Update() override;
};

}  // namespace hb
