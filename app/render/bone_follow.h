#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/humanoid_rig.h"

namespace hb {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace hb

namespace hb::gfx {

// Where meshes that ride on a body's bones (BoneAttachment) are drawn this frame: each is
// carried from the bone's rest placement to its posed one. A body is posed once per frame,
// however many items it wears.
class BoneFollow {
public:
    // Forgets last frame's poses; the buffers keep their room.
    void Clear() { bodies_.clear(); }
    // The world matrix to draw the renderer with.
    glm::mat4 ModelOf(const MeshRenderer& renderer);

private:
    struct Body {
        const SkinnedMeshRenderer* renderer;
        // posed bone x inverse(rest bone), by bone
        std::array<glm::mat4, kHumanoidBoneCount> carry;
    };
    const Body& Posed(const SkinnedMeshRenderer& body);

    std::vector<Body> bodies_;
};

}  // namespace hb::gfx
