#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/font_face.h"
#include "app/render/gl_objects.h"

namespace hb::gfx {

// Glyphs of DejaVu Sans (regular and bold) as signed distance fields in one single-channel
// texture, rasterised once per glyph at a fixed size: one raster serves every font size,
// stays crisp when scaled, and gives outlines for free (a lower threshold).
class GlyphAtlas {
public:
    static constexpr int kRasterSize = 48;  // pixels per em of the rasterised glyphs
    static constexpr int kSpread = 6;       // pixels of distance the field encodes each way
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 1024;

    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  // bottom-left of the quad from the pen on the baseline, raster px
        glm::vec2 size{0.0f};    // raster px
        float advance = 0.0f;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool Init(std::string& error);
    // Null only for a code point the font lacks and the atlas could not fall back for.
    const Glyph* Get(uint32_t codepoint, bool bold);
    float ascent(bool bold) const { return ascent_[bold]; }
    float lineSkip(bool bold) const { return lineSkip_[bold]; }
    float Kerning(uint32_t previous, uint32_t next, bool bold) const;
    // Uploads glyphs added since the last call.
    void Flush();
    GLuint texture() const { return texture_.id(); }

private:
    bool Rasterise(uint32_t codepoint, bool bold, Glyph& out);

    std::unique_ptr<FontFace> fonts_[2];
    float ascent_[2] = {0, 0};
    float lineSkip_[2] = {0, 0};
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    GlObject texture_;
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    int dirtyTop_ = -1;  // lowest row changed since the last upload, -1 for none
    int dirtyBottom_ = -1;
};

// Decodes one UTF-8 code point at text[i] and moves i past it; bad bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace hb::gfx
