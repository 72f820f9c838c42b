#pragma once

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/bone_follow.h"
#include "app/render/frame_view.h"
#include "app/render/gl_objects.h"
#include "engine/render/aabb.h"

namespace hb {
class MeshRenderer;
struct Material;
}  // namespace hb

namespace hb::gfx {

class MeshCache;
class SpriteAtlas;
struct GpuMesh;

// Per-object data of an instanced mesh draw, as the mesh vertex stage reads it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};  // rgb added after lighting; alpha holds the flags
    glm::vec4 uvRect{0.0f};    // atlas offset and scale of the texture; zero size for none
};

// Fills one instance from a material: colour, emission, flags and texture rect. Textures
// name sprites; an unknown one draws untextured, with one warning per name.
class MaterialResolver {
public:
    explicit MaterialResolver(SpriteAtlas& atlas) : atlas_(atlas) {}
    void Fill(const Material& material, MeshInstance& out);

private:
    SpriteAtlas& atlas_;
    std::set<std::string, std::less<>> warned_;
};

// Draws every MeshRenderer: opaque ones batched by mesh and sub-mesh (one instanced draw
// per batch, whatever the colours), then transparent and additive ones back to front.
class MeshPass {
public:
    bool Init(std::string& error);
    // Once per frame, before the cameras: gathers what is to be drawn.
    void Collect(const std::vector<MeshRenderer*>& renderers, MeshCache& meshes,
                 MaterialResolver& materials);
    // `atlasScale`: the sprite atlas's SpriteAtlas::uvScale() at the time of the draw.
    void Draw(const FrameView& view, const Lighting& light, bool transparent, glm::vec2 atlasScale,
              int& drawCalls);

private:
    struct Item {
        GpuMesh* mesh;
        uint32_t subMesh;
        int layer;
        int sortingOrder;
        bool transparent;
        Aabb bounds;
        MeshInstance instance;
        float depth;  // filled per camera
    };
    // Orders the opaque batches (kept whole) nearest first: what stands in front then fills
    // the depth buffer before what it hides is drawn, and the hidden pixels skip the lit
    // shader. A batch's depth is that of its nearest item; the ground, centred far off,
    // goes after what stands on it.
    void NearestBatchesFirst();
    void DrawRuns(int& drawCalls);

    BoneFollow bones_;
    ShaderProgram program_;
    LitUniforms uniforms_;
    GLint atlasLocation_ = -1, atlasScale_ = -1;
    StreamBuffer instances_{GL_ARRAY_BUFFER};
    std::vector<Item> items_;
    std::vector<Item*> order_;
    struct Batch {
        size_t begin, end;  // in order_
        float nearest;
    };
    std::vector<Batch> batches_;
    std::vector<Item*> sorted_;
    std::vector<MeshInstance> upload_;
};

// Points vertex attributes first..first+3 at a mat4 and the next ones at vec4s of an
// instance buffer, advancing once per instance.
void InstanceAttribute(GLuint location, GLint size, size_t stride, size_t offset);

}  // namespace hb::gfx
