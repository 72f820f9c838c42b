/*
 * The world box depends on localBounds and the object's matrix alone, so the animator's current
 * pose never changes it.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/render/animator.h"
#include "engine/scene_object.h"

namespace hb {

const Animator* SkinnedMeshRenderer::animator() const {
    return gameObject().GetComponentInParent<Animator>();
}

Aabb SkinnedMeshRenderer::bounds() const {
    return localBounds.Transformed(transform().localToWorldMatrix());
}

}  // namespace hb
