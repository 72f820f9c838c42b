#include "app/render/glyph_atlas.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/distance_field.h"

namespace hb::gfx {
namespace {

// The layout is tuned to this family's metrics; fontconfig knows where each system keeps it.
constexpr const char* kFontFamily = "DejaVu Sans";

// The file of the family at the weight, or of the nearest font fontconfig offers in its place
// (logged, since the text may then fit its boxes less well). Empty when there is none at all.
std::string FindFontFile(bool bold) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFontFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(family)) != kFontFamily) {
            Log::Warning(std::string("font ") + kFontFamily + " not installed, using " +
                         reinterpret_cast<const char*>(family) + " (install fonts-dejavu-core)");
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

uint64_t Key(uint32_t codepoint, bool bold) {
    return (uint64_t{codepoint} << 1) | (bold ? 1 : 0);
}

}  // namespace

uint32_t NextCodepoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

GlyphAtlas::~GlyphAtlas() {
    for (TTF_Font* f : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    if (fonts_[0] || fonts_[1]) TTF_Quit();
}

bool GlyphAtlas::Init(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Only the two file names are wanted of fontconfig, so it is closed again at once rather
    // than left holding its caches for the whole run.
    std::string paths[2];
    if (FcInit()) {
        paths[0] = FindFontFile(false);
        paths[1] = FindFontFile(true);
        FcFini();
    }
    for (int b = 0; b < 2; ++b) {
        const std::string& path = paths[b];
        if (!path.empty()) fonts_[b] = TTF_OpenFont(path.c_str(), kRasterSize);
        if (!fonts_[b]) {
            TTF_Quit();
            error = std::string("no font ") + kFontFamily + (b == 1 ? " Bold" : "") +
                    " found through fontconfig (install fonts-dejavu-core)";
            return false;
        }
        TTF_SetFontHinting(fonts_[b], TTF_HINTING_LIGHT);
        ascent_[b] = static_cast<float>(TTF_FontAscent(fonts_[b]));
        lineSkip_[b] = static_cast<float>(TTF_FontLineSkip(fonts_[b]));
    }
    pixels_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    texture_ = GlObject(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return true;
}

float GlyphAtlas::Kerning(uint32_t previous, uint32_t next, bool bold) const {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(fonts_[bold], previous, next));
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(uint32_t codepoint, bool bold) {
    auto it = glyphs_.find(Key(codepoint, bold));
    if (it != glyphs_.end()) return &it->second;
    Glyph glyph;
    if (!Rasterise(codepoint, bold, glyph)) {
        if (codepoint == '?') return nullptr;
        return Get('?', bold);
    }
    return &glyphs_.emplace(Key(codepoint, bold), glyph).first->second;
}

bool GlyphAtlas::Rasterise(uint32_t codepoint, bool bold, Glyph& out) {
    TTF_Font* font = fonts_[bold];
    if (!TTF_GlyphIsProvided32(font, codepoint)) return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    out.advance = static_cast<float>(advance);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, white);
    if (!rendered) return codepoint == ' ';
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return false;
    // The ink's box in the surface (whose top row is the ascent line and left column the pen).
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    auto alpha = [surface](int x, int y) {
        return static_cast<const uint8_t*>(surface->pixels)[y * surface->pitch + x * 4 + 3];
    };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alpha(x, y) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {  // a space: advance only
        SDL_FreeSurface(surface);
        return true;
    }
    const int w = x1 - x0 + 1 + 2 * kSpread, h = y1 - y0 + 1 + 2 * kSpread;
    if (cursor_.x + w > kWidth) cursor_ = {0, cursor_.y + shelfHeight_}, shelfHeight_ = 0;
    if (cursor_.y + h > kHeight) {
        SDL_FreeSurface(surface);
        Log::Error("glyph atlas is full; a character is drawn as '?'");
        return false;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            coverage[static_cast<size_t>(y - y0 + kSpread) * w + (x - x0 + kSpread)] = alpha(x, y);
        }
    }
    SDL_FreeSurface(surface);
    std::vector<float> distance;
    SignedDistance(coverage, w, h, distance);
    // Atlas rows run top to bottom like the glyph raster; the shader flips nothing.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float d = distance[static_cast<size_t>(y) * w + x];
            float v = std::clamp(0.5f + d / (2.0f * kSpread), 0.0f, 1.0f);
            pixels_[static_cast<size_t>(cursor_.y + y) * kWidth + cursor_.x + x] =
                static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    }
    glm::vec2 inv(1.0f / kWidth, 1.0f / kHeight);
    out.uvMin = glm::vec2(cursor_) * inv;  // top-left of the ink box
    out.uvMax = glm::vec2(cursor_ + glm::ivec2(w, h)) * inv;
    out.size = glm::vec2(w, h);
    out.offset = {static_cast<float>(x0 - kSpread),
                  ascent_[bold] - static_cast<float>(y1 + 1 + kSpread)};
    dirtyTop_ = dirtyTop_ < 0 ? cursor_.y : std::min(dirtyTop_, cursor_.y);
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
