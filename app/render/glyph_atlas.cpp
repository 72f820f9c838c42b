/*
 * Rasterises glyphs into an atlas on demand and decodes the UTF-8 text whose characters are looked
 * up in it. Init has to succeed first, with a GL context current, since it opens both fonts and
 * allocates the CPU copy and the texture. A Get that misses draws the glyph into the CPU copy and
 * widens a band of dirty rows. The texture itself changes only in Flush, so Flush must run after
 * the last Get and before the draw that uses those glyphs.
 */
#include "app/render/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/distance_field.h"

namespace hb::gfx {
namespace {

// The fonts go with the page's data in the browser, where there is no fontconfig to ask.
std::unique_ptr<FontFace> OpenFace(bool bold, std::string& error) {
#ifdef __EMSCRIPTEN__
    return OpenStbFontFace(
        bold ? "/share/huebrawl/fonts/DejaVuSans-Bold.ttf" : "/share/huebrawl/fonts/DejaVuSans.ttf",
        GlyphAtlas::kRasterSize, error);
#else
    return OpenSdlFontFace(bold, GlyphAtlas::kRasterSize, error);
#endif
}

// The weight sits in the lowest bit, so regular and bold never share an entry: 'A' (65) gives 130
// and 131.
uint64_t Key(uint32_t codepoint, bool bold) {
    return (uint64_t{codepoint} << 1) | (bold ? 1 : 0);
}

}  // namespace

// The caller keeps i below text.size(), as the first byte is read unchecked. Each call moves i by
// at least one, so a decoding loop ends.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's 5, 4 or 3 payload bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A byte that does not continue the sequence stays unread and starts the next call.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Init(std::string& error) {
    for (int b = 0; b < 2; ++b) {
        fonts_[b] = OpenFace(b == 1, error);
        if (!fonts_[b]) return false;
        ascent_[b] = fonts_[b]->ascent();
        lineSkip_[b] = fonts_[b]->lineSkip();
    }
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    texture_ = GlObject(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL clears a texture made without data, so the megabyte of zeros need not be copied
    // across to the browser's GPU process before the first frame. Desktop GL leaves it undefined.
    const uint8_t* initial = nullptr;
#else
    const uint8_t* initial = pixels_.data();
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, initial);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return true;
}

float GlyphAtlas::Kerning(uint32_t previous, uint32_t next, bool bold) const {
    return fonts_[bold]->Kerning(previous, next);
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(uint32_t codepoint, bool bold) {
    auto it = glyphs_.find(Key(codepoint, bold));
    if (it != glyphs_.end()) return &it->second;
    Glyph glyph;
    if (!Rasterise(codepoint, bold, glyph)) {
        // Stops the fallback from recursing when '?' itself is what failed.
        if (codepoint == '?') return nullptr;
        return Get('?', bold);
    }
    // Map nodes stay put when the table grows, so pointers handed out earlier remain valid.
    return &glyphs_.emplace(Key(codepoint, bold), glyph).first->second;
}

bool GlyphAtlas::Rasterise(uint32_t codepoint, bool bold, Glyph& out) {
    FontFace& font = *fonts_[bold];
    if (!font.HasGlyph(codepoint)) return false;
    GlyphRaster raster;
    if (!font.Render(codepoint, raster)) return false;
    out.advance = raster.advance;
    // The ink's box, placed as in a raster whose top row is the ascent line and whose left
    // column is the pen.
    int x0 = raster.width, y0 = raster.height, x1 = -1, y1 = -1;
    auto alpha = [&raster](int x, int y) {
        return raster.coverage[static_cast<size_t>(y) * raster.width + x];
    };
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            if (alpha(x, y) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return true;  // a space: advance only
    // The padding lets the field fade out before a neighbour begins: 20 columns of ink take 32.
    const int w = x1 - x0 + 1 + 2 * kSpread, h = y1 - y0 + 1 + 2 * kSpread;
    // A glyph too wide for the rest of the shelf opens a new one below the tallest glyph so far.
    if (cursor_.x + w > kWidth) cursor_ = {0, cursor_.y + shelfHeight_}, shelfHeight_ = 0;
    if (cursor_.y + h > kHeight) {
        Log::Error("glyph atlas is full; a character is drawn as '?'");
        return false;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            coverage[static_cast<size_t>(y - y0 + kSpread) * w + (x - x0 + kSpread)] = alpha(x, y);
        }
    }
    std::vector<float> distance;
    SignedDistance(coverage, w, h, distance);
    // Atlas rows run top to bottom like the glyph raster; the shader flips nothing.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d = distance[static_cast<size_t>(y) * w + x];
            // The edge (d = 0) lands at 0.5; d = 3 gives 0.75, stored as 191, and d = -6 gives 0.
            float v = std::clamp(0.5f + d / (2.0f * kSpread), 0.0f, 1.0f);
            pixels_[static_cast<size_t>(cursor_.y + y) * kWidth + cursor_.x + x] =
                static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    }
    glm::vec2 inv(1.0f / kWidth, 1.0f / kHeight);
    out.uvMin = glm::vec2(cursor_) * inv;  // top-left of the ink box
    out.uvMax = glm::vec2(cursor_ + glm::ivec2(w, h)) * inv;
    out.size = glm::vec2(w, h);
    // Raster rows count down from the ascent line, the offset up from the baseline: with ascent
    // 45, top 10 and y1 34, the quad starts at 45 - 51 = -6.
    out.offset = {static_cast<float>(raster.left + x0 - kSpread),
                  ascent_[bold] - static_cast<float>(raster.top + y1 + 1 + kSpread)};
    dirtyTop_ = dirtyTop_ < 0 ? cursor_.y : std::min(dirtyTop_, cursor_.y);
    // One past the last changed row, so bottom minus top is the row count Flush uploads.
    dirtyBottom_ = std::max(dirtyBottom_, cursor_.y + h);
    cursor_.x += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void GlyphAtlas::Flush() {
    if (dirtyTop_ < 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kWidth, dirtyBottom_ - dirtyTop_, GL_RED,
                    GL_UNSIGNED_BYTE, pixels_.data() + static_cast<size_t>(dirtyTop_) * kWidth);
    dirtyTop_ = dirtyBottom_ = -1;
}

}  // namespace hb::gfx
