#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/frame_view.h"
#include "app/render/gl_objects.h"

namespace hb {
class ParticleSystem;
}

namespace hb::gfx {

class MaterialResolver;

// Every live particle of every system as a camera-facing quad, in one instanced draw: soft
// round blobs, or the material's sprite when it names one. Additive materials add their
// light; the others blend over (both through one premultiplied blend state).
class ParticlePass {
public:
    bool Init(std::string& error);
    void Collect(const std::vector<ParticleSystem*>& systems, MaterialResolver& materials);
    void Draw(const FrameView& view, GLuint atlas, glm::vec2 atlasScale, int& drawCalls);

private:
    struct Instance {
        glm::vec4 positionSize;
        glm::vec4 color;
        glm::vec4 rotationShape;  // rotation (radians), textured, additive, unused
        glm::vec4 uvRect;
    };
    struct System {
        ParticleSystem* system;
        glm::vec4 tint;
        glm::vec4 uvRect;
        bool additive;
        float depth;
    };

    ShaderProgram program_;
    GLint viewProjection_ = -1, cameraRight_ = -1, cameraUp_ = -1, atlas_ = -1, atlasScale_ = -1;
    GlObject quad_;
    GlObject vertexArray_;
    StreamBuffer instances_{GL_ARRAY_BUFFER};
    std::vector<System> systems_;
    std::vector<Instance> upload_;
};

}  // namespace hb::gfx
