/*
 * Turns live particles into per-instance records and draws them with a single instanced call. Init
 * has to succeed first, because it makes the program, the quad and the vertex array that Draw
 * binds. Collect then keeps the systems that have particles, with their look resolved, and Draw
 * runs for a camera over that same list: it re-sorts it by that camera's depth and refills the
 * upload from nothing. The list holds plain pointers, so the systems must outlive the draws that
 * follow a Collect.
 */
#include "app/render/particle_pass.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/mesh_pass.h"
#include "app/render/shader_sources.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"

namespace hb::gfx {

bool ParticlePass::Init(std::string& error) {
    if (!program_.Build("particles", shaders::ParticleVertex(), shaders::ParticleFragment(),
                        error)) {
        return false;
    }
    viewProjection_ = program_.Uniform("uViewProjection");
    cameraRight_ = program_.Uniform("uCameraRight");
    cameraUp_ = program_.Uniform("uCameraUp");
    atlas_ = program_.Uniform("uAtlas");
    atlasScale_ = program_.Uniform("uAtlasScale");
    // Two triangles over -1 to 1. The vertex shader multiplies by half the particle's size, so a
    // particle of size 2 reaches 1 unit either side of its centre.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    quad_ = GlObject(GlKind::Buffer);
    vertexArray_ = GlObject(GlKind::VertexArray);
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, quad_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

void ParticlePass::Collect(const std::vector<ParticleSystem*>& systems,
                           MaterialResolver& materials) {
    systems_.clear();
    for (ParticleSystem* s : systems) {
        if (s->particleCount() == 0) continue;
        MeshInstance look;
        materials.Fill(s->material(), look);
        systems_.push_back({s, look.color, look.uvRect, s->material().additive, 0.0f});
    }
}

void ParticlePass::Draw(const FrameView& view, GLuint atlas, glm::vec2 atlasScale, int& drawCalls) {
    upload_.clear();
    for (System& s : systems_) s.depth = view.Depth(s.system->bounds().center());
    // Far systems first, so nearer smoke covers farther smoke.
    std::sort(systems_.begin(), systems_.end(),
              [](const System& a, const System& b) { return a.depth > b.depth; });
    for (const System& s : systems_) {
        if (!view.Shows(s.system->gameObject().layer) || !view.Visible(s.system->bounds())) {
            continue;
        }
        glm::mat4 toWorld = s.system->simulationToWorldMatrix();
        // A sprite rectangle of zero width means the material names no sprite, and the fragment
        // shader draws its round blob instead.
        float textured = s.uvRect.z > 0.0f ? 1.0f : 0.0f;
        for (const Particle& p : s.system->particles()) {
            glm::vec3 world = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            upload_.push_back({glm::vec4(world, p.size), p.color.ToVec4() * s.tint,
                               glm::vec4(0.0f, textured, s.additive ? 1.0f : 0.0f, 0.0f),
                               s.uvRect});
        }
    }
    // Leaves before any GL state changes, so a camera that sees no particles adds no draw call.
    if (upload_.empty()) return;
    instances_.Upload(upload_.data(), upload_.size() * sizeof(Instance));
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(cameraRight_, 1, glm::value_ptr(view.right));
    glUniform3fv(cameraUp_, 1, glm::value_ptr(view.up));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glUniform1i(atlas_, 0);
    glUniform2f(atlasScale_, atlasScale.x, atlasScale.y);
    glBindVertexArray(vertexArray_.id());
    // An attribute pointer records the buffer bound at the moment it is set, so the instance
    // buffer must be bound before the four calls below.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    constexpr size_t kStride = sizeof(Instance);
    InstanceAttribute(1, 4, kStride, offsetof(Instance, positionSize));
    InstanceAttribute(2, 4, kStride, offsetof(Instance, color));
    InstanceAttribute(3, 4, kStride, offsetof(Instance, rotationShape));
    InstanceAttribute(4, 4, kStride, offsetof(Instance, uvRect));
    glEnable(GL_BLEND);
    // Colours arrive premultiplied. Over a frame value of 0.4, a source of 0.3 with alpha 0.5
    // gives 0.3 + 0.2 = 0.5; the same source with alpha 0, as additive particles have, gives 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still tested against depth but don't write it, so one soft quad can't cut a
    // hole in another.
    glDepthMask(GL_FALSE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(upload_.size()));
    ++drawCalls;
    // Must be on again before the next camera: glClear obeys the depth mask and would otherwise
    // leave the old depth in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace hb::gfx
