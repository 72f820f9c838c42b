#pragma once

#include <cstdint>
#include <string>

namespace hb {

// Identifies a live engine object. Index 0 is never used so that a zeroed id means none;
// the generation changes each time a slot is reused, so an id kept past its object's
// destruction no longer resolves.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Handle can refer to: scene objects and components. Registering
// happens in the constructor and unregistering when the object is destroyed, which may
// be before its memory is released (destruction during a frame is swept at its end).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True once the object has been destroyed; handles to it already read empty.
    bool IsDestroyed() const { return destroyed_; }

    // Looks a live object up by id; nullptr when it is gone or the id is stale.
    static Object* Resolve(ObjectId id);
    // Number of registered live objects (for tests and leak checks).
    static int LiveCount();
    // Counts every destruction so far: while it stands still, every handle that resolved
    // still does, so a pass may keep what it read through them.
    static uint64_t DestroyedCount();

protected:
    // Drops the registry entry so every handle reads empty from now on.
    void MarkDestroyed();

private:
    ObjectId id_;
    bool destroyed_ = false;
};

}  // namespace hb
