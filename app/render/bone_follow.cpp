/*
 * Finds the world matrix for a mesh worn on a posed body. ModelOf climbs from the mesh to the
 * nearest BoneAttachment, then on to the first skinned mesh above it, and applies that bone's
 * carry matrix. Posed computes these matrices once per body and answers from bodies_ until Clear.
 */
#include "app/render/bone_follow.h"

#include "app/render/humanoid_poses.h"
#include "engine/render/bone_attachment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb::gfx {

glm::mat4 BoneFollow::ModelOf(const MeshRenderer& renderer) {
    const glm::mat4 model = renderer.transform().localToWorldMatrix();
    const BoneAttachment* attachment = nullptr;
    const Transform* t = &renderer.transform();
    for (; t && !attachment; t = t->parent()) {
        attachment = t->gameObject().GetComponent<BoneAttachment>();
    }
    if (!attachment) return model;
    const SkinnedMeshRenderer* body = nullptr;
    for (const Transform* p = attachment->transform().parent(); p && !body; p = p->parent()) {
        body = p->gameObject().GetComponent<SkinnedMeshRenderer>();
    }
    const int bone = FindHumanoidBone(attachment->bone);
    if (!body || bone < 0 || body->rig != "humanoid") return model;
    // The carry acts in world space, hence on the left: a bone raised from height 1 to 1.5 without
    // turning moves an item from 1.2 to 1.7.
    return Posed(*body).carry[static_cast<size_t>(bone)] * model;
}

// The reference lasts until another body is added or Clear runs, since the vector may then move or
// drop its elements.
const BoneFollow::Body& BoneFollow::Posed(const SkinnedMeshRenderer& body) {
    for (const Body& b : bodies_) {
        if (b.renderer == &body) return b;
    }
    const glm::mat4 toWorld = body.transform().localToWorldMatrix();
    std::array<glm::mat4, kHumanoidBoneCount> posed, rest;
    PoseBoneMatrices(PoseOfAnimator(body.animator(), FigurePhase(body.gameObject())), toWorld,
                     posed);
    PoseBoneMatrices(HumanoidPose{}, toWorld, rest);
    Body& b = bodies_.emplace_back();
    b.renderer = &body;
    for (size_t i = 0; i < posed.size(); ++i) b.carry[i] = posed[i] * glm::inverse(rest[i]);
    return b;
}

}  // namespace hb::gfx
