#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/gl_objects.h"
#include "engine/render/sprite_registry.h"

namespace hb::gfx {

// Where a sprite sits in the atlas, in atlas coordinates (v up): texture coordinates of the
// atlas at its full height. The shaders multiply them by uvScale() to sample the texture as
// it is, so a rect stays valid when the texture grows, even within the frame it was read in.
struct AtlasRect {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 AsOffsetScale() const {
        return {uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y};
    }
};

// One RGBA texture holding every painted sprite (and a painted version of each panel style,
// for meshes and particles that name one). Sprites are painted the first time they are
// asked for, and go into the texture's levels at once, the smaller ones averaged from the
// sprite's own pixels. The texture starts small and doubles in height when a sprite does not
// fit, so it holds about what the scenes have shown rather than room for everything at once.
class SpriteAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxHeight = 4096;
    // What the match's first frame fills, so the first frame does not also grow it.
    static constexpr int kFirstHeight = 512;
    // Transparent pixels around each sprite, so that filtering and the smaller mipmaps do
    // not bleed a neighbour in: two paddings are wider than the last level's blocks, so no
    // block holds pixels of two sprites (each sprite's levels are made from its own pixels).
    static constexpr int kPadding = 6;
    // Past level 3 the padding between neighbours shrinks below a texel.
    static constexpr int kMaxMipLevel = 3;

    SpriteAtlas();
    const AtlasRect& Get(const SpriteDef& def);
    GLuint texture() const { return texture_.id(); }
    // From atlas coordinates to the texture's own.
    glm::vec2 uvScale() const {
        return {1.0f, static_cast<float>(kMaxHeight) / static_cast<float>(height_)};
    }
    int height() const { return height_; }

private:
    struct Entry {
        AtlasRect rect;
        uint64_t revision = 0;
        glm::ivec2 origin{0};
        glm::ivec2 size{0};
    };
    bool Allocate(glm::ivec2 size, glm::ivec2& origin);
    void Paint(const SpriteDef& def, Entry& entry);
    // A texture of `height` rows holding the old one's rows, the new ones transparent.
    void Resize(int height);

    GlObject texture_;
    int height_ = 0;
    std::map<const SpriteDef*, Entry> entries_;
    // A shelf packer: rows of the height of their tallest sprite.
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    // A smaller level's texels of a sprite on their way to the texture, kept to be reused.
    std::vector<uint8_t> mipTexels_;
    AtlasRect empty_;
};

}  // namespace hb::gfx
