#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"
#include "engine/render/ray.h"

namespace hb {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

// A volume of its object that takes part in contacts, ray casts and overlap queries while
// it is enabled on an active object. Tag and layer are those of its scene object.
//
// Contacts need a mover: an enabled Rigidbody on the collider's object or one of its
// parents. Each frame the mover's colliders are swept from where the body was last frame
// to where it is now, so a fast ball cannot pass through a thin fighter unseen. When a
// pair starts touching and one of the two is a trigger, every enabled component of both
// objects gets OnTriggerEnter(other) once; OnTriggerExit follows when they separate.
class Collider : public Component {
public:
    bool isTrigger = false;

    ~Collider() override;

    // The world-space axis-aligned bound of the volume.
    Bounds bounds() const { return Bounds(ComputeShape().bounds); }
    // Nearest hit of the ray (a unit direction is assumed; distances are world units) no
    // farther than maxDistance. A ray starting inside hits at its origin, distance 0.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
    // The point of the volume nearest to `point`; the point itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // The Rigidbody that moves this collider: the nearest enabled one on this object or a
    // parent, or nullptr for a collider that stays where it is put.
    Rigidbody* attachedRigidbody() const;

    // The volume in world space, as of now.
    virtual WorldShape ComputeShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while registered; the world outlives the scene's objects
    uint32_t slot_ = 0;              // index of this collider's entry in the world
};

}  // namespace hb
