#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "arena/pool_object.h"
#include "engine/handle.h"
#include "engine/render/color.h"

namespace hb {

class MeshRenderer;
class Transform;

// The pool component of the one-shot effects (splashes, droplet bursts, blasts). Their
// particle systems replay by themselves each time the pool shows the object again; this
// adds what particles cannot do: a splash growing into place, a flash that swells and
// fades. Each animation drives a child, because the game sets the root's scale (a bigger
// splash for a bomb) and that must survive the animation.
class PooledEffect : public PoolObject {
public:
    struct Pop {
        Handle<Transform> target;
        glm::vec3 fromScale{0.0f};
        glm::vec3 toScale{1.0f};
        float time = 0.15f;  // seconds
        // With overshoot the scale eases past its end and settles back, for a springy
        // landing; without, it eases out smoothly.
        bool overshoot = false;
        // Optional: fades this renderer's colour from `color` to nothing and switches it
        // off at the end, so a spent flash costs no draw.
        Handle<MeshRenderer> fade;
        Color color = Color::white;
    };

    std::vector<Pop> pops;
    // Turned about the vertical by a new angle each time the effect is shown, so that
    // repeated splashes of one template do not look stamped.
    Handle<Transform> spin;

    void OnEnable() override;
    void Update() override;

private:
    void Apply(float elapsed);

    float elapsed_ = 0;
    int shown_ = 0;
};

}  // namespace hb
