#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "app/render/font_face.h"
#include "engine/log.h"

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

class SdlFontFace final : public FontFace {
public:
    explicit SdlFontFace(TTF_Font* font) : font_(font) {}
    ~SdlFontFace() override {
        TTF_CloseFont(font_);
        TTF_Quit();
    }
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    float ascent() const override { return static_cast<float>(TTF_FontAscent(font_)); }
    float lineSkip() const override { return static_cast<float>(TTF_FontLineSkip(font_)); }
    bool HasGlyph(uint32_t codepoint) const override {
        return TTF_GlyphIsProvided32(font_, codepoint) != 0;
    }
    float Kerning(uint32_t previous, uint32_t next) const override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, previous, next));
    }

    // SDL_ttf's surface has the ascent line as its top row and the pen as its left column.
    bool Render(uint32_t codepoint, GlyphRaster& out) override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance);
        out = GlyphRaster{};
        out.advance = static_cast<float>(advance);
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codepoint, white);
        if (!rendered) return codepoint == ' ';
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) return false;
        out.width = surface->w;
        out.height = surface->h;
        out.coverage.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] = row[x * 4 + 3];
        }
        SDL_FreeSurface(surface);
        return true;
    }

private:
    TTF_Font* font_;
};

}  // namespace

std::unique_ptr<FontFace> OpenSdlFontFace(bool bold, int pixelsPerEm, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    // Only the file name is wanted of fontconfig, so it is closed again at once rather than
    // left holding its caches for the whole run.
    std::string path;
    if (FcInit()) {
        path = FindFontFile(bold);
        FcFini();
    }
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelsPerEm);
    if (!font) {
        TTF_Quit();
        error = std::string("no font ") + kFontFamily + (bold ? " Bold" : "") +
                " found through fontconfig (install fonts-dejavu-core)";
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return std::make_unique<SdlFontFace>(font);
}

}  // namespace hb::gfx
