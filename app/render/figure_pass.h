#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/frame_view.h"
#include "app/render/gl_objects.h"
#include "app/render/humanoid_rig.h"
#include "app/render/mesh_cache.h"

namespace hb {
class SkinnedMeshRenderer;
}

namespace hb::gfx {

// Draws every skinned figure in one instanced draw: each figure is posed on the CPU from
// its animator into one row of a float texture (bone matrices, part colours, emission),
// and the shared body mesh reads its row by instance. Soft round shadows go under the
// figures that cast them, again in one draw.
class FigurePass {
public:
    // Texels in a figure's row: three per bone, one colour per part, one emission.
    static constexpr int kPartBase = kHumanoidBoneCount * 3;
    static constexpr int kRowTexels = kPartBase + kHumanoidBoneCount + 1;

    bool Init(std::string& error);
    void Collect(const std::vector<SkinnedMeshRenderer*>& renderers);
    // Poses and draws the figures this camera sees; the shadows of the same figures follow
    // with DrawShadows, after the opaque world is down.
    void Draw(const FrameView& view, const Lighting& light, int& drawCalls);
    void DrawShadows(const FrameView& view, int& drawCalls);

private:
    struct Shadow {
        glm::vec4 centerRadius;
        float strength;
    };
    void PoseFigure(const SkinnedMeshRenderer& renderer, glm::vec4* row, bool wantShadow);
    void EnsureTexture(int rows);

    ShaderProgram program_;
    LitUniforms uniforms_;
    GLint posesLocation_ = -1, firstFigureLocation_ = -1, partBaseLocation_ = -1,
          partCountLocation_ = -1;
    ShaderProgram shadowProgram_;
    GLint shadowViewProjection_ = -1, shadowColor_ = -1;
    GpuMesh body_;
    GlObject poseTexture_;
    int textureRows_ = 0;
    int maxRows_ = 1024;
    GlObject quad_;  // the unit square the shadows are drawn with
    GlObject shadowVertexArray_;
    StreamBuffer shadowInstances_{GL_ARRAY_BUFFER};

    std::vector<SkinnedMeshRenderer*> renderers_;
    std::vector<glm::vec4> texels_;
    std::vector<Shadow> shadows_;
    std::array<glm::vec4, kHumanoidBoneCount * 3> boneRows_{};
};

}  // namespace hb::gfx
