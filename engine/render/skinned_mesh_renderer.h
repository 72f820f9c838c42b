#pragma once

#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace hb {

class Animator;

// Draws a body posed by a rig. The rig id (such as "humanoid") names a skeleton the
// renderer knows; the pose comes from the Animator on this object or the nearest parent
// (its current state name and normalised time, plus the state it fades from). The mesh is
// the body drawn on that rig, usually a custom mesh; material slot i colours body part i,
// times colour i of a custom mesh that carries one colour per part (a skin's look).
class SkinnedMeshRenderer : public Renderer {
public:
    std::string rig = "humanoid";
    Mesh sharedMesh = Mesh::Capsule();
    // Bounds in the object's local space around the body in any pose; the default fits the
    // humanoid rig (about 1.12 units tall standing, feet at the origin, facing +Z) whether
    // it stands, cheers with its arms up, jumps or lies on its back after a fall.
    Aabb localBounds{glm::vec3(-0.6f, 0.0f, -0.85f), glm::vec3(0.6f, 1.5f, 0.65f)};

    // The animator that poses this body, or nullptr (drawn in the rig's rest pose).
    const Animator* animator() const;

    Aabb bounds() const override;
};

}  // namespace hb
