#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ray.h"

namespace hb {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current frame; keep a Handle for longer
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries against the colliders of the current scene. Only enabled colliders on active
// objects are seen, and only those whose object's layer bit is set in `layerMask`.
// Triggers are seen too: a chest that only reacts to taps is a trigger and must still be
// hit by the tap's ray.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit no farther than maxDistance. The direction is normalised first, so
    // distances are in world units.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask = kAllLayers) {
        return Raycast(ray, kInfinity, hit, layerMask);
    }
    // Replaces the contents of `out` with every collider that touches the sphere, in the
    // order they were enabled; returns how many. Allocates only when `out` must grow.
    static int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                             std::vector<Collider*>& out);

    // True when the layer's bit is in the mask; layers outside 0..31 match no mask.
    static bool InMask(int layer, uint32_t layerMask) {
        return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
    }
};

}  // namespace hb
