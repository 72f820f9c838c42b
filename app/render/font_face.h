#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hb::gfx {

// One glyph drawn as coverage (0 to 255), placed against the pen: the raster's top-left pixel
// sits `left` pixels right of the pen and `top` pixels below the ascent line.
struct GlyphRaster {
    int width = 0, height = 0;
    int left = 0, top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> coverage;  // width * height, top row first
};

// One face (regular or bold) of the game's font at a fixed pixel size. The desktop draws it
// through SDL_ttf, the browser through stb_truetype; the glyph atlas turns either into the
// same distance field.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual float ascent() const = 0;
    virtual float lineSkip() const = 0;
    virtual bool HasGlyph(uint32_t codepoint) const = 0;
    // False when the glyph cannot be drawn; a glyph with no ink (a space) gives an empty raster.
    virtual bool Render(uint32_t codepoint, GlyphRaster& out) = 0;
    virtual float Kerning(uint32_t previous, uint32_t next) const = 0;
};

// DejaVu Sans (the family the layout is tuned to) at pixelsPerEm, found through fontconfig
// and drawn by SDL_ttf. Null with the reason in error.
std::unique_ptr<FontFace> OpenSdlFontFace(bool bold, int pixelsPerEm, std::string& error);
// The TrueType file drawn by stb_truetype, for a platform with neither SDL_ttf nor
// fontconfig. Null with the reason in error.
std::unique_ptr<FontFace> OpenStbFontFace(const std::string& file, int pixelsPerEm,
                                          std::string& error);

}  // namespace hb::gfx
