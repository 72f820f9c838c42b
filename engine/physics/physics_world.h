#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_shape.h"
#include "engine/scene.h"

namespace hb {

class Collider;
class Rigidbody;

// The colliders and bodies of one scene, and its contact step. Colliders and bodies join
// while enabled on an active object and leave when disabled or destroyed; the world keeps
// handles to them, never pointers, and its entries are indexed by a slot each member keeps.
//
// The contact step runs once per frame after Update. It finds every pair of a moving
// collider and another collider that touched at some moment of the frame, compares them
// with the pairs that touched the frame before, and then calls OnTriggerExit for the pairs
// that parted and OnTriggerEnter for the new ones, in order of first touch. A callback may
// create, move, deactivate or destroy anything: pairs whose colliders have left the world
// by the time their turn comes are skipped, and colliders that join act from the next
// frame. Leaving the world ends a collider's pairs without an exit call.
class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared, for bodies with useGravity.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask) const;
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                      std::vector<Collider*>& out) const;

    // Moves non-kinematic bodies, then finds and reports contacts (see above).
    void Step(float deltaTime);

    // Pairs that touched during the last step.
    int ContactCount() const { return static_cast<int>(contacts_.size()); }

private:
    // One collider as seen by the current step, at the same index as its entry.
    struct Proxy {
        Collider* collider = nullptr;  // null: an empty slot, or joined during this step
        WorldShape shape;              // at the end of the frame
        Aabb swept;                    // everything it passed through this frame
        glm::vec3 displacement{0.0f};  // of its body since the last step
        int body = -1;                 // slot of the body moving it, or -1
    };
    struct Touch {
        uint32_t mover, other;  // proxy slots
        float time;             // of first touch, as a fraction of the frame
    };
    // A proxy's reach along x, for the sort-and-sweep that finds candidate pairs.
    struct Span {
        float min, max;
        uint32_t slot;
    };
    struct Contact {
        uint64_t key;
        Handle<Collider> mover, other;
        uint64_t lastStep;
    };
    using Callback = void (Component::*)(Collider&);

    static void StepThunk(Scene& scene, void* world);
    static uint64_t PairKey(ObjectId a, ObjectId b);
    void Compact();
    void MoveBodies(float deltaTime);
    void BuildProxies();
    void ClaimColliders(SceneObject& object, int body, const glm::vec3& displacement, bool root);
    void FindTouches();
    void SweepStill(const Span& still);
    void SweepMoving(size_t index);
    void TestPair(uint32_t mover, uint32_t other);
    void UpdateContacts();
    void Deliver(Collider* mover, Collider* other, Callback callback);
    void Notify(Collider& self, Collider& other, Callback callback);
    bool InWorld(const Collider& collider) const;

    Scene& scene_;
    std::vector<Handle<Collider>> colliders_;  // empty handles are slots freed since the last step
    std::vector<Handle<Rigidbody>> bodies_;
    bool hasFreeSlots_ = false;
    uint64_t stepCount_ = 0;

    // Kept between frames only for their capacity.
    std::vector<Proxy> proxies_;
    std::vector<Span> still_;   // colliders without a body, sorted by min
    std::vector<Span> moving_;  // colliders carried by a body, sorted by min
    std::vector<Touch> touches_;
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Touch> enters_;      // sorted by time of first touch
    std::vector<Contact> exits_;
    std::vector<ObjectId> notifyIds_;
};

}  // namespace hb
