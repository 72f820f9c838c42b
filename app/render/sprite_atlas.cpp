#include "app/render/sprite_atlas.h"

#include <algorithm>

#include "app/render/mip_band.h"
#include "engine/log.h"

namespace hb::gfx {
namespace {

// A panel style painted as a sprite for the places that sample textures (meshes,
// particles): a rounded rectangle of the style's gradient filling the sprite.
void PaintPanel(const PanelStyle& style, SpriteCanvas& c) {
    glm::vec2 half = c.units() * 0.5f;
    float radius = style.pill ? std::min(half.x, half.y) : std::min(half.x, half.y) * 0.3f;
    c.RoundedRect(half, half - 1.0f, radius,
                  Paint(Color::white * (1 + style.gradient), Color::white * (1 - style.gradient)));
}

}  // namespace

SpriteAtlas::SpriteAtlas() {
    Resize(kFirstHeight);
}

void SpriteAtlas::Resize(int height) {
    // Unpainted areas must read transparent: the padding around each sprite relies on it.
    // The width stays, so the old rows keep their place and the new ones come in as zeros;
    // a resize may come in the middle of a pass, after draws that sample the atlas, so the
    // new texture takes all of it now.
    GlObject texture(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0; level <= kMaxMipLevel; ++level) {
        const int width = std::max(1, kWidth >> level), rows = std::max(1, height >> level);
        std::vector<uint8_t>& pixels = levels_[level];
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMaxMipLevel);
    texture_ = std::move(texture);
    height_ = height;
    // Rows painted since the last Flush went up with level 0; their smaller levels follow at
    // the next Flush.
}

void SpriteAtlas::UpdateMips(int top, int bottom) {
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 1; level <= kMaxMipLevel; ++level) {
        const MipRows rows = HalfRows(top, bottom);
        const int width = kWidth >> level;
        HalveRows(levels_[level - 1].data(), width * 2, rows, levels_[level].data());
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, rows.first, width, rows.count, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        levels_[level].data() + static_cast<size_t>(rows.first) * width * 4);
        top = rows.first;
        bottom = rows.first + rows.count;
    }
}

bool SpriteAtlas::Allocate(glm::ivec2 size, glm::ivec2& origin) {
    glm::ivec2 padded = size + 2 * kPadding;
    if (cursor_.x + padded.x > kWidth) {
        cursor_ = {0, cursor_.y + shelfHeight_};
        shelfHeight_ = 0;
    }
    if (padded.x > kWidth || cursor_.y + padded.y > kMaxHeight) return false;
    if (cursor_.y + padded.y > height_) {
        int height = height_;
        while (cursor_.y + padded.y > height) height *= 2;
        Resize(height);
    }
    origin = cursor_ + kPadding;
    cursor_.x += padded.x;
    shelfHeight_ = std::max(shelfHeight_, padded.y);
    return true;
}

void SpriteAtlas::Paint(const SpriteDef& def, Entry& entry) {
    SpriteCanvas canvas(entry.size.x, entry.size.y, def.units);
    if (def.kind == SpriteDef::Kind::Painted && def.painter) {
        def.painter(canvas);
    } else {
        PaintPanel(def.panel, canvas);
    }
    std::vector<uint8_t> rgba = canvas.ToRgba8();
    const size_t row = static_cast<size_t>(entry.size.x) * 4;
    for (int y = 0; y < entry.size.y; ++y) {
        std::copy_n(rgba.data() + static_cast<size_t>(y) * row, row,
                    levels_[0].data() + (static_cast<size_t>(entry.origin.y + y) * kWidth +
                                         static_cast<size_t>(entry.origin.x)) *
                                            4);
    }
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.origin.x, entry.origin.y, entry.size.x, entry.size.y,
                    GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Half a texel in from the edges keeps bilinear samples off the padding.
    glm::vec2 inv(1.0f / kWidth, 1.0f / kMaxHeight);
    entry.rect.uvMin = (glm::vec2(entry.origin) + 0.5f) * inv;
    entry.rect.uvMax = (glm::vec2(entry.origin + entry.size) - 0.5f) * inv;
    entry.revision = def.revision;
    dirtyTop_ = dirtyTop_ < 0 ? entry.origin.y : std::min(dirtyTop_, entry.origin.y);
    dirtyBottom_ = std::max(dirtyBottom_, entry.origin.y + entry.size.y);
}

const AtlasRect& SpriteAtlas::Get(const SpriteDef& def) {
    auto it = entries_.find(&def);
    if (it != entries_.end() && it->second.revision == def.revision) return it->second.rect;
    glm::ivec2 size = def.kind == SpriteDef::Kind::Painted ? def.pixels : glm::ivec2(64, 64);
    if (it == entries_.end() || it->second.size != size) {
        glm::ivec2 origin;
        if (!Allocate(size, origin)) {
            Log::Error("sprite atlas is full; a sprite is drawn blank");
            return empty_;
        }
        it = entries_.insert_or_assign(&def, Entry{{}, 0, origin, size}).first;
    }
    Paint(def, it->second);
    return it->second.rect;
}

void SpriteAtlas::Flush() {
    if (dirtyTop_ < 0) return;
    UpdateMips(dirtyTop_, dirtyBottom_);
    dirtyTop_ = dirtyBottom_ = -1;
}

}  // namespace hb::gfx
