#pragma once

#include <glm/glm.hpp>

#include "framework/tween/ui_tweener.h"

namespace hb {

// Moves its object's local position from `from` to `to`.
class TweenPosition : public UITweener {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace hb
