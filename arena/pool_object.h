#pragma once

#include "engine/component.h"

namespace hb {

// Carried by every object the pool hands out. Released objects are hidden, not destroyed:
// a hidden copy is free for the next request of its name.
class PoolObject : public Component {
public:
    virtual void Release();
};

}  // namespace hb
