#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/render/font_face.h"

namespace hb::gfx {
namespace {

// Metrics are rounded as SDL_ttf rounds them (ceilings of the scaled font units), so text
// laid out by either face takes the same room.
class StbFontFace final : public FontFace {
public:
    StbFontFace(std::vector<unsigned char> bytes, int pixelsPerEm) : bytes_(std::move(bytes)) {
        ok_ = stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
        if (!ok_) return;
        scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixelsPerEm));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        ascent_ = std::ceil(ascent * scale_);
        lineSkip_ = std::ceil((ascent - descent + gap) * scale_);
    }
    bool ok() const { return ok_ != 0; }

    float ascent() const override { return ascent_; }
    float lineSkip() const override { return lineSkip_; }
    bool HasGlyph(uint32_t codepoint) const override {
        return stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) != 0;
    }
    float Kerning(uint32_t previous, uint32_t next) const override {
        return std::round(stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(previous),
                                                        static_cast<int>(next)) *
                          scale_);
    }

    bool Render(uint32_t codepoint, GlyphRaster& out) override {
        out = GlyphRaster{};
        const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
        if (glyph == 0 && codepoint != ' ') return false;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
        out.advance = std::round(advance * scale_);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return true;  // no ink
        out.width = x1 - x0;
        out.height = y1 - y0;
        // The box is given from the pen on the baseline, y down; the raster's top is wanted
        // from the ascent line.
        out.left = x0;
        out.top = static_cast<int>(ascent_) + y0;
        out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
        stbtt_MakeGlyphBitmap(&info_, out.coverage.data(), out.width, out.height, out.width, scale_,
                              scale_, glyph);
        return true;
    }

private:
    std::vector<unsigned char> bytes_;  // stb_truetype reads the font in place
    stbtt_fontinfo info_{};
    int ok_ = 0;
    float scale_ = 1.0f;
    float ascent_ = 0.0f, lineSkip_ = 0.0f;
};

}  // namespace

std::unique_ptr<FontFace> OpenStbFontFace(const std::string& file, int pixelsPerEm,
                                          std::string& error) {
    // In one read of the known size: byte by byte, the 750 KB face cost the browser a
    // noticeable part of its start-up.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);  // fails for a folder
    std::vector<unsigned char> bytes;
    std::ifstream in(file, std::ios::binary);
    if (!ec && size > 0 && in) {
        bytes.resize(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            bytes.clear();
    }
    if (bytes.empty()) {
        error = "font " + file + " cannot be read";
        return nullptr;
    }
    auto face = std::make_unique<StbFontFace>(std::move(bytes), pixelsPerEm);
    if (!face->ok()) {
        error = "font " + file + " is not a TrueType font";
        return nullptr;
    }
    return face;
}

}  // namespace hb::gfx
