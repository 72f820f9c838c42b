/*
 * Turns the collected skinned renderers into texture rows and shadow records, then submits both to
 * OpenGL. Init must succeed first; after that Collect sets the renderers that later Draw calls
 * walk. Draw rebuilds texels_ and shadows_ from scratch through PoseFigure, and DrawShadows reads
 * the shadows_ left by the latest Draw, so the two must be called in that order with the same
 * view. boneRows_ is scratch space overwritten for each figure.
 */
#include "app/render/figure_pass.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/humanoid_poses.h"
#include "app/render/mesh_pass.h"
#include "app/render/shader_sources.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb::gfx {
namespace {

// Shadows read as contact: dark and tight under a standing figure, fading and widening as
// it leaves the ground.
constexpr float kShadowRadius = 0.34f;
constexpr float kShadowStrength = 0.34f;
constexpr float kShadowLift = 0.012f;  // above the feet, to stay clear of the floor

}  // namespace

bool FigurePass::Init(std::string& error) {
    // The || stops at the first failure, so error keeps the message of the program that failed.
    if (!program_.Build("figure", shaders::SkinnedVertex(), shaders::MeshFragment(), error) ||
        !shadowProgram_.Build("blob shadow", shaders::BlobShadowVertex(),
                              shaders::BlobShadowFragment(), error)) {
        return false;
    }
    uniforms_.Find(program_);
    posesLocation_ = program_.Uniform("uPoses");
    firstFigureLocation_ = program_.Uniform("uFirstFigure");
    partBaseLocation_ = program_.Uniform("uPartBase");
    partCountLocation_ = program_.Uniform("uPartCount");
    shadowViewProjection_ = shadowProgram_.Uniform("uViewProjection");
    shadowColor_ = shadowProgram_.Uniform("uShadowColor");
    MeshCache::Upload(BuildHumanoidMesh(), body_);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // One figure takes one row, so the driver's size limit caps a batch; Draw splits anything
    // larger.
    maxRows_ = std::max(64, maxSize);
    poseTexture_ = GlObject(GlKind::Texture);

    // Two triangles spanning -1 to 1 on both axes: the six vertices that DrawShadows asks for.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    quad_ = GlObject(GlKind::Buffer);
    shadowVertexArray_ = GlObject(GlKind::VertexArray);
    glBindVertexArray(shadowVertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, quad_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void FigurePass::Collect(const std::vector<SkinnedMeshRenderer*>& renderers) {
    // Copies only the pointers, so the renderers must outlive the Draw calls that follow.
    renderers_ = renderers;
}

void FigurePass::EnsureTexture(int rows) {
    if (rows <= textureRows_) return;
    // Grows by half again with a floor of 64: 10 figures get 64 rows, 100 get 150. The old
    // contents are lost, which is fine because Draw uploads its rows afterwards.
    textureRows_ = std::min(maxRows_, std::max(rows + rows / 2, 64));
    glBindTexture(GL_TEXTURE_2D, poseTexture_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, textureRows_, 0, GL_RGBA, GL_FLOAT,
                 nullptr);
    // The texels are data, so neighbours must not be blended. The default minifying filter also
    // expects mipmaps, without which the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

void FigurePass::PoseFigure(const SkinnedMeshRenderer& r, glm::vec4* row, bool wantShadow) {
    const SceneObject& object = r.gameObject();
    glm::mat4 toWorld = r.transform().localToWorldMatrix();
    HumanoidPose pose = PoseOfAnimator(r.animator(), FigurePhase(object));
    PoseBones(pose, toWorld, boneRows_);
    std::memcpy(row, boneRows_.data(), sizeof boneRows_);
    // A body mesh with a colour per part (a skin's look) tints the parts under the material.
    const MeshData* look =
        r.sharedMesh.kind == MeshKind::Custom ? MeshLibrary::Find(r.sharedMesh.id) : nullptr;
    // Colours are indexed by part below, so a mesh with any other number of them is ignored.
    if (look && look->colors.size() != static_cast<size_t>(kHumanoidBoneCount)) look = nullptr;
    for (int part = 0; part < kHumanoidBoneCount; ++part) {
        // A part without its own material falls back to slot 0: with two materials, parts 0 and 1
        // use their own and the rest use the first.
        size_t slot = static_cast<size_t>(part) < r.materials.size() ? part : 0;
        const Material& m = r.materials.empty() ? r.material() : r.materials[slot];
        const Color c = look ? m.color * look->colors[static_cast<size_t>(part)] : m.color;
        row[kPartBase + part] = c.ToVec4();
    }
    const Material& skin = r.material();
    row[kPartBase + kHumanoidBoneCount] = {skin.emission.r, skin.emission.g, skin.emission.b,
                                           skin.unlit ? 1.0f : 0.0f};
    if (!wantShadow) return;
    // The shadow sits under the hips (which is where a fallen figure lies), on the plane
    // of the feet, and fades as the hips rise above their rest height.
    glm::vec3 feet = glm::vec3(toWorld[3]);
    // A bone's three texels are the upper rows of its matrix, so their w components hold its world
    // position.
    glm::vec3 hips(row[kHips * 3].w, row[kHips * 3 + 1].w, row[kHips * 3 + 2].w);
    float scale = glm::length(glm::vec3(toWorld[0]));
    float rest = HumanoidBones()[kHips].offset.y * scale;
    // At scale 1, hips 0.3 above rest give lift 0.5, hence radius 0.34 * 1.15 = 0.391 and strength
    // 0.34 * 0.65 = 0.221. Hips 0.3 or more below rest give lying 1 and radius 0.34 * 1.6 = 0.544
    // at full strength.
    float lift = std::clamp((hips.y - feet.y - rest) / (0.6f * scale), 0.0f, 1.0f);
    float lying = std::clamp((rest - (hips.y - feet.y)) / (0.3f * scale), 0.0f, 1.0f);
    glm::vec3 center(hips.x, feet.y + kShadowLift, hips.z);
    float radius = kShadowRadius * scale * (1.0f + 0.3f * lift + 0.6f * lying);
    shadows_.push_back({glm::vec4(center, radius), kShadowStrength * (1.0f - 0.7f * lift)});
}

void FigurePass::Draw(const FrameView& view, const Lighting& light, int& drawCalls) {
    texels_.clear();
    shadows_.clear();
    for (const SkinnedMeshRenderer* r : renderers_) {
        if (!view.Shows(r->gameObject().layer) || !view.Visible(r->bounds())) continue;
        // Resizing may move the storage, so the row pointer is taken afterwards and not kept
        // beyond the call.
        texels_.resize(texels_.size() + kRowTexels);
        PoseFigure(*r, texels_.data() + texels_.size() - kRowTexels, r->castShadows);
    }
    const int count = static_cast<int>(texels_.size() / kRowTexels);
    if (count == 0) return;
    EnsureTexture(count);
    program_.Use();
    uniforms_.Apply(view, light);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, poseTexture_.id());
    glUniform1i(posesLocation_, 1);
    glUniform1i(partBaseLocation_, kPartBase);
    glUniform1i(partCountLocation_, kHumanoidBoneCount);
    glDisable(GL_BLEND);
    // The body is closed and wound outwards, so its back faces never show.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(body_.vertexArray.id());
    const auto indexCount = static_cast<GLsizei>(body_.subMeshes.front().indexCount);
    // More figures than the texture has rows go in several draws.
    for (int first = 0; first < count; first += textureRows_) {
        // With 2048 rows and 5000 figures the batches are 2048, 2048 and 904. Each one overwrites
        // the texture from row 0, which is why the first figure stays 0.
        int n = std::min(textureRows_, count - first);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kRowTexels, n, GL_RGBA, GL_FLOAT,
                        texels_.data() + static_cast<size_t>(first) * kRowTexels);
        glUniform1i(firstFigureLocation_, 0);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, n);
        ++drawCalls;
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
}

void FigurePass::DrawShadows(const FrameView& view, int& drawCalls) {
    if (shadows_.empty()) return;
    shadowInstances_.Upload(shadows_.data(), shadows_.size() * sizeof(Shadow));
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(shadowColor_, 0.10f, 0.12f, 0.22f);
    glBindVertexArray(shadowVertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_.id());
    InstanceAttribute(1, 4, sizeof(Shadow), offsetof(Shadow, centerRadius));
    InstanceAttribute(2, 1, sizeof(Shadow), offsetof(Shadow, strength));
    glEnable(GL_BLEND);
    // This blend mode expects colour already multiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Discs are still depth tested but leave no depth, so overlapping shadows do not cut each
    // other out.
    glDepthMask(GL_FALSE);
    // Pulled towards the camera so the disc wins against the floor it lies on.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shadows_.size()));
    ++drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace hb::gfx
