/*
 * Draws mesh renderers as instanced batches. Collect flattens them into one Item per sub-mesh,
 * with the instance data already filled in by MaterialResolver. Draw then runs for one view and
 * either the opaque or the transparent items: it selects and sorts pointers to them, and DrawRuns
 * uploads their instances and issues one call per run of equal mesh and sub-mesh. Those pointers
 * lead into items_, which therefore must not change during a Draw. Init has to succeed before the
 * first Draw.
 */
#include "app/render/mesh_pass.h"

#include <algorithm>
#include <cstddef>

#include "app/render/mesh_cache.h"
#include "app/render/shader_sources.h"
#include "app/render/sprite_atlas.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb::gfx {

// Acts on the bound vertex array and reads from the buffer bound to GL_ARRAY_BUFFER at the time of
// the call, so both must be bound first. The offset is in bytes.
void InstanceAttribute(GLuint location, GLint size, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, 1);
}

void MaterialResolver::Fill(const Material& material, MeshInstance& out) {
    out.color = material.color.ToVec4();
    // Two switches share one float: unlit adds 1 and additive adds 2, so both together give 3.
    float flags = (material.unlit ? 1.0f : 0.0f) + (material.additive ? 2.0f : 0.0f);
    out.emission = glm::vec4(material.emission.r, material.emission.g, material.emission.b, flags);
    // Set before the early return, so that a material without a usable texture keeps the zero-size
    // rect.
    out.uvRect = glm::vec4(0.0f);
    if (material.texture.empty()) return;
    if (const SpriteDef* def = SpriteRegistry::Find(material.texture)) {
        out.uvRect = atlas_.Get(*def).AsOffsetScale();
    } else if (warned_.find(material.texture) == warned_.end()) {
        warned_.insert(material.texture);
        Log::Warning("texture \"" + material.texture + "\" is not a registered sprite; drawing " +
                     "material \"" + material.name + "\" untextured");
    }
}

bool MeshPass::Init(std::string& error) {
    if (!program_.Build("mesh", shaders::MeshVertex(), shaders::MeshFragment(), error)) {
        return false;
    }
    // Locations belong to the built program, so they are looked up only after Build succeeds.
    uniforms_.Find(program_);
    atlasLocation_ = program_.Uniform("uAtlas");
    atlasScale_ = program_.Uniform("uAtlasScale");
    return true;
}

void MeshPass::Collect(const std::vector<MeshRenderer*>& renderers, MeshCache& meshes,
                       MaterialResolver& materials) {
    items_.clear();
    bones_.Clear();
    for (MeshRenderer* r : renderers) {
        GpuMesh* mesh = meshes.Get(r->mesh);
        if (!mesh) continue;  // a custom mesh not registered (yet)
        Aabb bounds = r->bounds();
        glm::mat4 model = bones_.ModelOf(*r);
        for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
            // A renderer with fewer materials than sub-meshes falls back to material() for the
            // rest: with 2 materials and 3 sub-meshes, that is sub-mesh 2.
            const Material& material = s < r->materials.size() ? r->materials[s] : r->material();
            Item item{mesh,
                      static_cast<uint32_t>(s),
                      r->gameObject().layer,
                      r->sortingOrder,
                      material.transparent(),
                      bounds,
                      {},
                      0.0f};
            item.instance.model = model;
            materials.Fill(material, item.instance);
            items_.push_back(item);
        }
    }
}

void MeshPass::Draw(const FrameView& view, const Lighting& light, bool transparent,
                    glm::vec2 atlasScale, int& drawCalls) {
    order_.clear();
    for (Item& item : items_) {
        if (item.transparent != transparent || !view.Shows(item.layer)) continue;
        if (!view.Visible(item.bounds)) continue;
        // Stored in the shared item, so the depth holds only for the view being drawn and is
        // rewritten by the next one.
        item.depth = view.Depth(item.bounds.center());
        order_.push_back(&item);
    }
    if (order_.empty()) return;
    if (transparent) {
        // sortingOrder outranks distance: an item of order 0 at depth 2 is drawn before one of
        // order 1 at depth 9. Meshes are not compared, so only items that happen to be neighbours
        // share a draw call.
        std::sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->depth > b->depth;
        });
    } else {
        // The pointer order means nothing in itself; it only brings equal meshes together, as
        // NearestBatchesFirst and DrawRuns need.
        std::sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) {
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            return a->subMesh < b->subMesh;
        });
        NearestBatchesFirst();
    }
    program_.Use();
    uniforms_.Apply(view, light);
    glUniform1i(atlasLocation_, 0);
    glUniform2f(atlasScale_, atlasScale.x, atlasScale.y);
    if (transparent) {
        glEnable(GL_BLEND);
        // The source colour is added unscaled, so the shader has to output it already multiplied
        // by alpha. An alpha of 0 then gives a purely additive result.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces still leave the depth buffer as it was, so they cannot hide one
        // another.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    DrawRuns(drawCalls);
    // Depth writes must be back on, since the mask also applies to clearing the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Expects order_ to be grouped already. Two items of mesh A at depths 9 and 4 and one of mesh B at
// 6 give nearest values 4 and 6, so both A items go first.
void MeshPass::NearestBatchesFirst() {
    batches_.clear();
    for (size_t begin = 0; begin < order_.size();) {
        size_t end = begin + 1;
        float nearest = order_[begin]->depth;
        while (end < order_.size() && order_[end]->mesh == order_[begin]->mesh &&
               order_[end]->subMesh == order_[begin]->subMesh) {
            nearest = std::min(nearest, order_[end]->depth);
            ++end;
        }
        batches_.push_back({begin, end, nearest});
        begin = end;
    }
    std::stable_sort(batches_.begin(), batches_.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    sorted_.clear();
    for (const Batch& batch : batches_) {
        sorted_.insert(sorted_.end(), order_.begin() + static_cast<std::ptrdiff_t>(batch.begin),
                       order_.begin() + static_cast<std::ptrdiff_t>(batch.end));
    }
    order_.swap(sorted_);
}

// Instances are uploaded in the order of order_, so each run is one contiguous stretch of the
// buffer.
void MeshPass::DrawRuns(int& drawCalls) {
    upload_.clear();
    for (const Item* item : order_) upload_.push_back(item->instance);
    instances_.Upload(upload_.data(), upload_.size() * sizeof(MeshInstance));
    constexpr size_t kStride = sizeof(MeshInstance);
    for (size_t begin = 0; begin < order_.size();) {
        const Item& first = *order_[begin];
        size_t end = begin + 1;
        while (end < order_.size() && order_[end]->mesh == first.mesh &&
               order_[end]->subMesh == first.subMesh) {
            ++end;
        }
        glBindVertexArray(first.mesh->vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
        // An instanced draw counts its instances from 0, so the attribute pointers are moved to
        // the run's first instance instead. They are set again for each run.
        size_t base = begin * kStride;
        for (GLuint c = 0; c < 4; ++c) {
            // A mat4 fills four attribute locations, here 4 to 7, one 16-byte column each.
            InstanceAttribute(4 + c, 4, kStride, base + offsetof(MeshInstance, model) + c * 16);
        }
        InstanceAttribute(8, 4, kStride, base + offsetof(MeshInstance, color));
        InstanceAttribute(9, 4, kStride, base + offsetof(MeshInstance, emission));
        InstanceAttribute(10, 4, kStride, base + offsetof(MeshInstance, uvRect));
        const SubMesh& sub = first.mesh->subMeshes[first.subMesh];
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(sub.firstIndex * sizeof(uint32_t)),
                                static_cast<GLsizei>(end - begin));
        ++drawCalls;
        begin = end;
    }
    glBindVertexArray(0);
}

}  // namespace hb::gfx
