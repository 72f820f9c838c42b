#pragma once

#include <glm/glm.hpp>

#include "arena/color_code.h"
#include "arena/pool_object.h"
#include "engine/handle.h"

namespace hb {

class Transform;

// A thrown ball, red or green: it flies a parabola in flight-time units and colours what
// it touches (see the contact rules in ball.cpp).
class Ball : public PoolObject {
public:
    // Released once it has fallen this far below the arena floor without touching anything.
    static constexpr float kLostDepth = 10.0f;

    ColorCode color = ColorCode::kGrey;  // red (the player's) or green (the opponent's)
    float tMultiplier = 1.0f;            // flight-time units per second
    Handle<Transform> transf;

    void Throw(const glm::vec3& v);
    void OnTriggerEnter(Collider& other) override;

    // From the throw until it lands, is lost or is hidden.
    bool InFlight() const { return inFlight_; }
    // World units per second while in flight; zero otherwise.
    glm::vec3 Velocity() const;

protected:
    void OnDisable() override { inFlight_ = false; }

private:
    Routine IThrow(glm::vec3 v);
    void HitBox(SceneObject& box);

    // The launch velocity in flight-time units and the game time of the throw.
    glm::vec3 launchVelocity_{0.0f};
    float launchTime_ = 0;
    bool inFlight_ = false;
};

}  // namespace hb
