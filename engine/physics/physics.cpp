#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"
#include "engine/scene.h"

namespace hb {
namespace {

// The world of the current scene, or nullptr while it has no colliders yet.
PhysicsWorld* CurrentWorld() {
    return Scene::HasCurrent() ? Scene::Current().FindService<PhysicsWorld>() : nullptr;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) {
    PhysicsWorld* world = CurrentWorld();
    return world && world->Raycast(ray, maxDistance, hit, layerMask);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                           std::vector<Collider*>& out) {
    PhysicsWorld* world = CurrentWorld();
    if (!world) {
        out.clear();
        return 0;
    }
    return world->OverlapSphere(center, radius, layerMask, out);
}

}  // namespace hb
