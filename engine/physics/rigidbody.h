#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace hb {

class PhysicsWorld;

// Marks an object whose colliders (and those of its children without a body of their own)
// move: each frame they are swept from where the body was at the previous contact step to
// where it is now. The game moves its balls itself, so by default a body only carries the
// sweep; a non-kinematic body also moves by `velocity` each frame, and falls when
// `useGravity` is set.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = false;
    glm::vec3 velocity{0.0f};  // world units per second; ignored when kinematic

    ~Rigidbody() override;

    // Forgets the previous position, so the next contact step treats the body as placed
    // where it then is rather than swept there. Call after moving a body by a jump (a
    // teleport) that must not touch what lies in between. Enabling the body, or activating
    // its object, does this by itself.
    void ResetSweep() { hasPrevious_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while registered
    uint32_t slot_ = 0;
    glm::vec3 previousPosition_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace hb
