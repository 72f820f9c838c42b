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
    GlObject texture(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    // Storage only: the driver needs no copy of zeros from us; the clears below fill it.
    for (int level = 0; level <= kMaxMipLevel; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, kWidth >> level),
                     std::max(1, height >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMaxMipLevel);

    // A resize may come in the middle of a pass: whatever it had bound is put back.
    GLint drawBinding = 0, readBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    GlObject target(GlKind::Framebuffer), source(GlKind::Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.id());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.id());
    // Unpainted areas must read transparent, at every level: the padding around each sprite
    // relies on it. The old levels are copied across as they are: a copy of the same size
    // needs no shader, where making the levels again would.
    const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int level = 0; level <= kMaxMipLevel; ++level) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture.id(), level);
        glClearBufferfv(GL_COLOR, 0, clear);
        if (!texture_) continue;
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture_.id(), level);
        const int width = kWidth >> level, rows = std::min(height_, height) >> level;
        glBlitFramebuffer(0, 0, width, rows, 0, 0, width, rows, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    texture_ = std::move(texture);
    height_ = height;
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
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, entry.origin.x, entry.origin.y, entry.size.x, entry.size.y,
                    GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const TexelRect sprite{entry.origin.x, entry.origin.y, entry.size.x, entry.size.y};
    for (int level = 1; level <= kMaxMipLevel; ++level) {
        const TexelRect rect = MipRectOf(sprite, level);
        mipTexels_.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
        DownsampleSprite(rgba.data(), sprite, level, rect, mipTexels_.data());
        glTexSubImage2D(GL_TEXTURE_2D, level, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, mipTexels_.data());
    }
    // Half a texel in from the edges keeps bilinear samples off the padding.
    glm::vec2 inv(1.0f / kWidth, 1.0f / kMaxHeight);
    entry.rect.uvMin = (glm::vec2(entry.origin) + 0.5f) * inv;
    entry.rect.uvMax = (glm::vec2(entry.origin + entry.size) - 0.5f) * inv;
    entry.revision = def.revision;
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

}  // namespace hb::gfx
