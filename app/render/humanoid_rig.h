#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace hb::gfx {

// The skeleton of the game's fighters: a chunky low-poly figure about 1.12 units tall with
// its feet on the object's origin, facing +Z. Every bone is also a body part, so material
// slot i colours the part of bone i.
enum HumanoidBone : int {
    kHips,
    kSpine,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kHandL,
    kUpperArmR,
    kLowerArmR,
    kHandR,
    kUpperLegL,
    kLowerLegL,
    kFootL,
    kUpperLegR,
    kLowerLegR,
    kFootR,
    kHumanoidBoneCount
};

struct HumanoidBoneDef {
    const char* name;
    int parent;        // -1 for the hips, which hang from the object
    glm::vec3 offset;  // rest position of the joint in the parent bone's space
    bool left;         // left-side bones mirror the sideways angles of a pose
};

const std::array<HumanoidBoneDef, kHumanoidBoneCount>& HumanoidBones();

// Joint angles in degrees about the bone's own X, Y and Z axes, applied as Y * Z * X.
//  x: a negative angle swings an arm or thigh forward, a positive one bends a knee back;
//     on the hips, spine and head a positive angle leans forward.
//  y: twist; positive turns the figure's front towards its right.
//  z: positive spreads a limb away from the body on either side (left-side bones are
//     mirrored) and tilts the spine or head towards the figure's left.
// rootOffset moves the hips from their rest height (bobs, crouches, lying down).
struct HumanoidPose {
    std::array<glm::vec3, kHumanoidBoneCount> angles{};
    glm::vec3 rootOffset{0.0f};
};

HumanoidPose BlendPoses(const HumanoidPose& a, const HumanoidPose& b, float t);

// World matrices of every bone for a figure placed by objectToWorld.
void PoseBoneMatrices(const HumanoidPose& pose, const glm::mat4& objectToWorld,
                      std::array<glm::mat4, kHumanoidBoneCount>& world);
// The same, written as the three rows of each affine matrix (the layout the skinning shader
// reads).
void PoseBones(const HumanoidPose& pose, const glm::mat4& objectToWorld,
               std::array<glm::vec4, kHumanoidBoneCount * 3>& rows);
// The index of a bone by its name, or -1.
int FindHumanoidBone(std::string_view name);

// The body in bind space: each vertex carries (bone, part) in its uv and a vertex colour
// (white but for the eyes). Built once.
MeshData BuildHumanoidMesh();

}  // namespace hb::gfx
