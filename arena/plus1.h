#pragma once

#include <glm/glm.hpp>

#include "arena/pool_object.h"
#include "engine/handle.h"

namespace hb {

class Transform;

// The "+1" / "+3" sign that rises from a fighter won for red, in screen space.
class Plus1 : public PoolObject {
public:
    glm::vec2 offset{0.0f};  // total travel in screen pixels
    float time = 1.0f;       // seconds of travel
    Handle<Transform> transf;

    void MoveUp(glm::vec2 start);

private:
    Routine IMoveUp(glm::vec2 start);
};

}  // namespace hb
