#pragma once

#include <functional>

#include "engine/handle.h"

namespace hb {

// A member of a component as a callback that does nothing once the component is destroyed.
//
// Ads finish frames after they are asked for, and the ad machinery lives across scene loads
// while the screens that ask for ads do not: a callback that captured its screen directly
// would call into freed memory when the player has left the screen by the time the video
// pays. Every callback the ads hold for a scene's component goes through this.
template <class T>
std::function<void()> WhileAlive(T& receiver, void (T::*method)()) {
    return [receiver = Handle<T>(receiver), method] {
        if (T* alive = receiver.Get()) (alive->*method)();
    };
}

}  // namespace hb
