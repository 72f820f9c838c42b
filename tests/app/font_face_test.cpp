#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/render/font_face.h"

namespace hb::gfx {
namespace {

// Where Debian keeps the family the desktop finds through fontconfig.
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct Ink {
    int x0, y0, x1, y1;  // from the pen (x) and the ascent line (y, down)
};

Ink InkOf(const GlyphRaster& r) {
    Ink ink{r.width, r.height, -1, -1};
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            if (r.coverage[static_cast<size_t>(y) * r.width + x] < 128) continue;
            ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x),
                   std::max(ink.y1, y)};
        }
    }
    return {ink.x0 + r.left, ink.y0 + r.top, ink.x1 + r.left, ink.y1 + r.top};
}

// The browser draws text with stb_truetype where the desktop uses SDL_ttf; both feed one
// glyph atlas and one layout, so the metrics and where the ink sits must agree to a pixel.
TEST(FontFace, StbTrueTypeMatchesSdlTtf) {
    for (bool bold : {false, true}) {
        const std::string file =
            std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is not installed";
        std::string error;
        auto sdl = OpenSdlFontFace(bold, 48, error);
        ASSERT_TRUE(sdl) << error;
        auto stb = OpenStbFontFace(file, 48, error);
        ASSERT_TRUE(stb) << error;
        EXPECT_EQ(stb->ascent(), sdl->ascent()) << "bold " << bold;
        EXPECT_EQ(stb->lineSkip(), sdl->lineSkip()) << "bold " << bold;
        for (uint32_t c : {U'H', U'g', U'j', U'W', U'1', U'$', U'é', U'?', U' '}) {
            SCOPED_TRACE(std::string("bold ") + (bold ? "1" : "0") + " U+" + std::to_string(c));
            ASSERT_TRUE(stb->HasGlyph(c));
            GlyphRaster a, b;
            ASSERT_TRUE(sdl->Render(c, a));
            ASSERT_TRUE(stb->Render(c, b));
            EXPECT_NEAR(b.advance, a.advance, 1.0f);
            const Ink ia = InkOf(a), ib = InkOf(b);
            if (c == U' ') {
                EXPECT_LT(ia.x1, ia.x0);  // no ink at all
                EXPECT_LT(ib.x1, ib.x0);
                continue;
            }
            EXPECT_NEAR(ib.x1 - ib.x0, ia.x1 - ia.x0, 1);
            EXPECT_NEAR(ib.y0, ia.y0, 1);
            EXPECT_NEAR(ib.y1, ia.y1, 1);
            // SDL_ttf starts its surface at the ink where a glyph reaches left of the pen
            // ('j'), so only glyphs that do not are compared for where the ink starts.
            if (c != U'j') {
                EXPECT_NEAR(ib.x0, ia.x0, 1);
            }
        }
    }
}

// A folder given as the font is as unreadable as a missing file (its size is no file's).
TEST(FontFace, AMissingOrUnreadableFontFileIsAnError) {
    for (const std::string& file :
         {std::string("/nonexistent/font.ttf"), std::filesystem::temp_directory_path().string()}) {
        std::string error;
        EXPECT_FALSE(OpenStbFontFace(file, 48, error)) << file;
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hb::gfx
