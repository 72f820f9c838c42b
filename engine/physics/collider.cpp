/*
 * Keeps a collider registered with its scene's PhysicsWorld while enabled, and answers queries on
 * it alone. Those queries compute the shape on each call and do not need registration. Remove
 * clears world_, so the destructor does nothing after OnDisable.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace hb {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    gameObject().scene().Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    float length = glm::length(ray.direction);
    if (length <= 0.0f) return false;
    // Direction (0, 0, 2) becomes (0, 0, 1), so a face 6 units away reports 6, not 3.
    Ray unit{ray.origin, ray.direction / length};
    float distance = 0.0f;
    glm::vec3 normal(0.0f);
    if (!ComputeShape().Raycast(unit, maxDistance, distance, normal)) return false;
    hit = {this, unit.GetPoint(distance), normal, distance};
    return true;
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    return ComputeShape().ClosestPoint(point);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            // A disabled or destroyed body does not end the search; a parent's may still be found.
            if (body && !body->IsDestroyed() && body->enabled()) return body;
        }
    }
    return nullptr;
}

}  // namespace hb
