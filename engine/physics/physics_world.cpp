#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/geometry.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace hb {

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
    scene_.AddFrameStep(&PhysicsWorld::StepThunk, this);
}

PhysicsWorld::~PhysicsWorld() {
    scene_.RemoveFrameStep(this);
    // The scene removes its objects before its services, so members left here are a bug
    // in the order of teardown; detach them so they do not reach back into freed memory.
    for (auto& h : colliders_) {
        if (Collider* c = h.Get()) c->world_ = nullptr;
    }
    for (auto& h : bodies_) {
        if (Rigidbody* b = h.Get()) b->world_ = nullptr;
    }
}

void PhysicsWorld::StepThunk(Scene& /*scene*/, void* world) {
    static_cast<PhysicsWorld*>(world)->Step(Time::deltaTime());
}

uint64_t PhysicsWorld::PairKey(ObjectId a, ObjectId b) {
    uint64_t lo = std::min(a.index, b.index), hi = std::max(a.index, b.index);
    return lo << 32 | hi;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    collider.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.emplace_back(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    colliders_[collider.slot_].Reset();
    collider.world_ = nullptr;
    hasFreeSlots_ = true;
    ObjectId id = collider.Id();
    std::erase_if(contacts_,
                  [id](const Contact& c) { return c.mover.Id() == id || c.other.Id() == id; });
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.world_) return;
    body.world_ = this;
    body.slot_ = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this) return;
    bodies_[body.slot_].Reset();
    body.world_ = nullptr;
    hasFreeSlots_ = true;
}

bool PhysicsWorld::InWorld(const Collider& collider) const {
    return collider.world_ == this && !collider.IsDestroyed();
}

// Freed slots are closed up only here, so slots stay fixed while a step's callbacks run.
// The order of what is left is kept: it is the order in which contacts of equal time and
// query results are given.
void PhysicsWorld::Compact() {
    if (!hasFreeSlots_) return;
    hasFreeSlots_ = false;
    std::erase_if(colliders_, [](const Handle<Collider>& h) { return !h; });
    for (uint32_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
    std::erase_if(bodies_, [](const Handle<Rigidbody>& h) { return !h; });
    for (uint32_t i = 0; i < bodies_.size(); ++i) bodies_[i]->slot_ = i;
}

void PhysicsWorld::Step(float deltaTime) {
    Compact();
    MoveBodies(deltaTime);
    BuildProxies();
    FindTouches();
    UpdateContacts();
    // Callbacks may add members (they act next frame) and remove them (their slots then
    // read empty), so both lists are read through handles from here on.
    for (const Contact& c : exits_)
        Deliver(c.mover.Get(), c.other.Get(), &Component::OnTriggerExit);
    for (const Touch& t : enters_) {
        Deliver(colliders_[t.mover].Get(), colliders_[t.other].Get(), &Component::OnTriggerEnter);
    }
}

void PhysicsWorld::MoveBodies(float deltaTime) {
    for (const auto& h : bodies_) {
        Rigidbody* body = h.Get();
        if (!body || body->isKinematic) continue;
        if (body->useGravity) body->velocity += gravity * deltaTime;
        if (body->velocity != glm::vec3(0.0f))
            body->transform().Translate(body->velocity * deltaTime);
    }
}

void PhysicsWorld::BuildProxies() {
    proxies_.resize(colliders_.size());
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Proxy& p = proxies_[i];
        p.collider = colliders_[i].Get();
        p.body = -1;
        p.displacement = glm::vec3(0.0f);
        if (!p.collider) continue;
        p.shape = p.collider->ComputeShape();
        p.swept = p.shape.bounds;
    }
    for (size_t k = 0; k < bodies_.size(); ++k) {
        Rigidbody* body = bodies_[k].Get();
        if (!body) continue;
        glm::vec3 position = body->transform().position();
        glm::vec3 displacement =
            body->hasPrevious_ ? position - body->previousPosition_ : glm::vec3(0.0f);
        body->previousPosition_ = position;
        body->hasPrevious_ = true;
        ClaimColliders(body->gameObject(), static_cast<int>(k), displacement, true);
    }
}

// A body moves the colliders of its object and of its children, except those under a
// child that has a body of its own. Walking from the bodies each frame keeps this right
// when objects are re-parented, at a cost that grows with the movers only.
void PhysicsWorld::ClaimColliders(SceneObject& object, int body, const glm::vec3& displacement,
                                  bool root) {
    const auto& components = object.components();
    if (!root) {
        for (const auto& c : components) {
            auto* other = dynamic_cast<Rigidbody*>(c.get());
            if (other && other->world_ == this) return;
        }
    }
    for (const auto& c : components) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (!collider || collider->world_ != this) continue;
        Proxy& p = proxies_[collider->slot_];
        p.body = body;
        p.displacement = displacement;
        p.swept.Encapsulate(p.shape.bounds.min - displacement);
        p.swept.Encapsulate(p.shape.bounds.max - displacement);
    }
    for (Transform* child : object.transform().children()) {
        if (child->gameObject().activeInHierarchy())
            ClaimColliders(child->gameObject(), body, displacement, false);
    }
}

// Sort and sweep along x: only pairs whose swept bounds overlap on x are looked at
// closely. Still colliders are kept apart from moving ones, because stacks and the fighters
// on them line up in columns, and pairs of still colliders are never wanted.
void PhysicsWorld::FindTouches() {
    touches_.clear();
    still_.clear();
    moving_.clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if (!p.collider) continue;
        (p.body >= 0 ? moving_ : still_).push_back({p.swept.min.x, p.swept.max.x, i});
    }
    auto byMin = [](const Span& a, const Span& b) {
        return a.min != b.min ? a.min < b.min : a.slot < b.slot;
    };
    std::sort(still_.begin(), still_.end(), byMin);
    std::sort(moving_.begin(), moving_.end(), byMin);
    for (const Span& s : still_) SweepStill(s);
    for (size_t i = 0; i < moving_.size(); ++i) SweepMoving(i);
}

// Each pair is found from the span that starts first (a still one on a tie), so once.
void PhysicsWorld::SweepStill(const Span& still) {
    auto first = std::lower_bound(moving_.begin(), moving_.end(), still.min,
                                  [](const Span& s, float min) { return s.min < min; });
    for (auto m = first; m != moving_.end() && m->min <= still.max; ++m)
        TestPair(m->slot, still.slot);
}

void PhysicsWorld::SweepMoving(size_t index) {
    const Span& a = moving_[index];
    auto first = std::upper_bound(still_.begin(), still_.end(), a.min,
                                  [](float min, const Span& s) { return min < s.min; });
    for (auto s = first; s != still_.end() && s->min <= a.max; ++s) TestPair(a.slot, s->slot);
    // Two movers meet from the side of the lower slot, whichever starts first.
    for (size_t k = index + 1; k < moving_.size() && moving_[k].min <= a.max; ++k) {
        const Span& b = moving_[k];
        if (a.slot < b.slot) {
            TestPair(a.slot, b.slot);
        } else {
            TestPair(b.slot, a.slot);
        }
    }
}

void PhysicsWorld::TestPair(uint32_t mover, uint32_t other) {
    const Proxy& a = proxies_[mover];
    const Proxy& b = proxies_[other];
    if (b.body == a.body) return;
    // Solid against solid is the business of a physics engine we do not have.
    if (!a.collider->isTrigger && !b.collider->isTrigger) return;
    if (!a.swept.Intersects(b.swept)) return;
    float time = 0.0f;
    if (geometry::Sweep(a.shape, a.displacement - b.displacement, b.shape, time))
        touches_.push_back({mover, other, time});
}

void PhysicsWorld::UpdateContacts() {
    ++stepCount_;
    enters_.clear();
    exits_.clear();
    auto byKey = [](const Contact& c, uint64_t key) { return c.key < key; };
    for (const Touch& t : touches_) {
        Collider& mover = *proxies_[t.mover].collider;
        Collider& other = *proxies_[t.other].collider;
        uint64_t key = PairKey(mover.Id(), other.Id());
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key, byKey);
        if (it != contacts_.end() && it->key == key) {
            it->lastStep = stepCount_;
        } else {
            enters_.push_back(t);
        }
    }
    for (const Contact& c : contacts_) {
        if (c.lastStep != stepCount_) exits_.push_back(c);
    }
    std::erase_if(contacts_, [this](const Contact& c) { return c.lastStep != stepCount_; });
    for (const Touch& t : enters_) {
        Collider& mover = *proxies_[t.mover].collider;
        Collider& other = *proxies_[t.other].collider;
        contacts_.push_back({PairKey(mover.Id(), other.Id()), mover, other, stepCount_});
    }
    std::sort(contacts_.begin(), contacts_.end(),
              [](const Contact& a, const Contact& b) { return a.key < b.key; });
    // Ties (several colliders met at once, or all touching from the start) keep the order
    // in which colliders joined, so the same game gives the same calls.
    std::sort(enters_.begin(), enters_.end(), [](const Touch& a, const Touch& b) {
        if (a.time != b.time) return a.time < b.time;
        if (a.mover != b.mover) return a.mover < b.mover;
        return a.other < b.other;
    });
}

// The collider that was met hears first, while the mover is as it was at the touch: a ball
// that puts itself back in its pool on a hit has done so only after the fighter has read it.
void PhysicsWorld::Deliver(Collider* mover, Collider* other, Callback callback) {
    if (!mover || !other || !InWorld(*mover) || !InWorld(*other)) return;
    Notify(*other, *mover, callback);
    if (!other->IsDestroyed() && !mover->IsDestroyed()) Notify(*mover, *other, callback);
}

void PhysicsWorld::Notify(Collider& self, Collider& other, Callback callback) {
    if (!InWorld(self)) return;
    // A snapshot of ids, because a callback may add or destroy components of this object.
    notifyIds_.clear();
    for (const auto& c : self.gameObject().components()) notifyIds_.push_back(c->Id());
    for (ObjectId id : notifyIds_) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || !c->isActiveAndEnabled()) continue;
        (c->*callback)(other);
        // Once this collider is disabled, deactivated or destroyed, or the other is
        // destroyed, the rest of its object hears nothing more of this contact.
        if (!InWorld(self) || other.IsDestroyed()) return;
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask) const {
    Ray unit = ray;
    float length = glm::length(ray.direction);
    if (length <= 0.0f) return false;
    unit.direction /= length;
    bool found = false;
    for (const auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || !Physics::InMask(c->gameObject().layer, layerMask)) continue;
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (!c->ComputeShape().Raycast(unit, maxDistance, distance, normal)) continue;
        if (found && distance >= hit.distance) continue;
        found = true;
        hit = {c, unit.GetPoint(distance), normal, distance};
    }
    return found;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::vector<Collider*>& out) const {
    out.clear();
    for (const auto& h : colliders_) {
        Collider* c = h.Get();
        if (!c || !Physics::InMask(c->gameObject().layer, layerMask)) continue;
        glm::vec3 d = c->ComputeShape().ClosestPoint(center) - center;
        if (glm::dot(d, d) <= radius * radius) out.push_back(c);
    }
    return static_cast<int>(out.size());
}

}  // namespace hb
