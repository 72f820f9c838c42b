#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/gl_objects.h"
#include "app/render/glyph_atlas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hb {
class Image;
struct PanelStyle;
}  // namespace hb

namespace hb::gfx {

class SpriteAtlas;

// Draws every active root canvas over the 3D view, in one draw: each element is a few
// quads whose shape (rounded panel, shadow, sprite, glyph) the UI shader picks per vertex.
class UiPass {
public:
    bool Init(std::string& error);
    void Draw(int width, int height, SpriteAtlas& sprites, int& drawCalls);

private:
    struct Vertex {
        glm::vec2 position;  // screen pixels
        glm::vec2 local;     // shape space or texture coordinates
        glm::vec4 color;
        glm::vec4 shape;  // mode, then mode-specific sizes
        glm::vec4 color2;
        glm::vec4 params;
        glm::vec4 fill;    // method (-1 none), origin, clockwise, amount
        glm::vec2 rectUv;  // 0..1 over the whole element, for fills
    };
    // One quad of an element: its corners in element units and what each corner carries.
    struct Quad {
        glm::vec2 min, max;            // element units
        glm::vec2 localMin, localMax;  // at min and max
        glm::vec4 top, bottom;         // colours
        glm::vec4 shape{0.0f};
        glm::vec4 color2{0.0f};
        glm::vec4 params{0.0f};
    };
    struct GlyphQuad {
        glm::vec2 min, max;  // rect-local units, from the rect's bottom-left
        glm::vec2 uvMin, uvMax;
    };
    // A laid-out text, kept until the text or its rect changes.
    struct Layout {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        glm::vec2 size{0.0f};
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        float unitsPerPixel = 1.0f;  // canvas units per raster pixel at the fitted size
        std::vector<GlyphQuad> glyphs;
        uint64_t frame = 0;
    };

    void AddQuad(const glm::mat4& toScreen, const Rect& element, const Quad& q);
    void DrawImage(const Image& image, const glm::mat4& toScreen, const Rect& rect,
                   SpriteAtlas& sprites);
    void DrawPanel(const PanelStyle& style, const glm::mat4& toScreen, const Rect& rect,
                   glm::vec4 color);
    void DrawText(const Text& text, const glm::mat4& toScreen, const Rect& rect);
    const Layout& LayoutFor(const Text& text, const Rect& rect);
    bool Fits(Layout& layout, int fontSize, bool build);

    ShaderProgram program_;
    GLint screenSize_ = -1, atlas_ = -1, atlasScale_ = -1, glyphs_ = -1;
    GlyphAtlas glyphAtlas_;
    GlObject vertexArray_;
    StreamBuffer vertices_{GL_ARRAY_BUFFER};
    GlObject indices_;
    size_t indexQuads_ = 0;
    std::vector<Vertex> batch_;
    glm::vec4 fill_{-1.0f, 0.0f, 0.0f, 1.0f};  // the fill of the element being drawn
    std::unordered_map<const Text*, Layout> layouts_;
    uint64_t frame_ = 0;
};

}  // namespace hb::gfx
