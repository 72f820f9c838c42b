#pragma once

#include <glm/glm.hpp>

#include "framework/tween/ui_tweener.h"

namespace hb {

// Scales its object locally from `from` to `to`.
class TweenScale : public UITweener {
public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace hb
