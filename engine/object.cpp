/*
 * Maps ids to live objects through one table of slots shared by the whole program. Construction
 * takes a slot and copies its generation into the id. Destruction empties the slot and raises the
 * generation, so Resolve can tell an old id from the slot's next occupant.
 */
#include "engine/object.h"

#include <string>
#include <vector>

#include "engine/fatal.h"
#include "engine/handle.h"

namespace hb {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    // Slot 0 stays empty forever so that index 0 means none.
    std::vector<Slot> slots{Slot{}};
    // Used as a stack: the slot freed last is reused first.
    std::vector<uint32_t> freeList;
    int live = 0;
    uint64_t destroyed = 0;
};

Registry& TheRegistry() {
    // Built on first use, inside the first Object constructor at the latest, so it outlives even
    // objects with static storage.
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.emplace_back();
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    // The destructor calls this again after an early destruction; a second pass would list the
    // slot as free twice and give one index to two objects.
    if (destroyed_) return;
    destroyed_ = true;
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    // If {5, 1} dies, the next object in slot 5 gets {5, 2}, and Resolve({5, 1}) returns nullptr.
    ++slot.generation;
    r.freeList.push_back(id_.index);
    --r.live;
    ++r.destroyed;
}

Object* Object::Resolve(ObjectId id) {
    if (id.IsNull()) return nullptr;
    Registry& r = TheRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

int Object::LiveCount() {
    return TheRegistry().live;
}

uint64_t Object::DestroyedCount() {
    return TheRegistry().destroyed;
}

namespace handle_detail {

void FailDereference(ObjectId id) {
    if (id.IsNull()) {
        Fatal(
            "dereference of an empty Handle: nothing was ever set in it. Test the handle "
            "(if (handle), handle.Get()) where the object may be absent.");
    }
    Fatal("dereference of a stale Handle (object " + std::to_string(id.index) + ", generation " +
          std::to_string(id.generation) +
          "): its object has been destroyed. Test the handle (if (handle), handle.Get()) where "
          "the object may be gone.");
}

}  // namespace handle_detail

}  // namespace hb
