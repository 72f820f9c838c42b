#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/gl_objects.h"
#include "engine/render/sprite_registry.h"

namespace hb::gfx {

// Where a sprite sits in the atlas texture, in texture coordinates (v up).
struct AtlasRect {
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 AsOffsetScale() const {
        return {uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y};
    }
};

// One RGBA texture holding every painted sprite (and a painted version of each panel style,
// for meshes and particles that name one). Sprites are painted the first time they are
// asked for; the texture and its mipmaps are updated once per frame in Flush.
class SpriteAtlas {
public:
    static constexpr int kSize = 2048;
    // Transparent pixels around each sprite, so that filtering and the smaller mipmaps do
    // not bleed a neighbour in.
    static constexpr int kPadding = 6;

    SpriteAtlas();
    const AtlasRect& Get(const SpriteDef& def);
    void Flush();
    GLuint texture() const { return texture_.id(); }

private:
    struct Entry {
        AtlasRect rect;
        uint64_t revision = 0;
        glm::ivec2 origin{0};
        glm::ivec2 size{0};
    };
    bool Allocate(glm::ivec2 size, glm::ivec2& origin);
    void Paint(const SpriteDef& def, Entry& entry);

    GlObject texture_;
    std::map<const SpriteDef*, Entry> entries_;
    // A shelf packer: rows of the height of their tallest sprite.
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    bool dirty_ = false;
    AtlasRect empty_;
};

}  // namespace hb::gfx
