#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/object.h"

namespace hb {

namespace handle_detail {
// A dereference of a handle that reads empty: names which of the two it was.
[[noreturn]] void FailDereference(ObjectId id);
}  // namespace handle_detail

// A non-owning reference to a scene object or component. It reads empty once the
// object is destroyed, so "the target is gone" needs no bookkeeping by the holder.
// Keep handles, not pointers, in anything that lives longer than one frame.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    Handle(T& object) : id_(object.Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    // The object, or nullptr when none was set or it has been destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    // The object, which must be there: debug builds stop with a message on an empty or
    // stale handle instead of a crash (or worse, a quiet read) through nullptr.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // A destroyed object equals none, and two handles are equal when they resolve to
    // the same live object or are both empty.
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* object = Get();
#ifndef NDEBUG
        if (!object) handle_detail::FailDereference(id_);
#endif
        return object;
    }

    ObjectId id_;
};

}  // namespace hb
