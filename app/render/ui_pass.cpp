/*
 * Turns the images and texts of every active root canvas into one batch of vertices and draws it
 * with a single indexed call. Draw visits the elements in canvas order, and DrawImage and DrawText
 * break each one into quads that AddQuad appends; with no depth test, later quads cover earlier
 * ones. Text passes through a cache of layouts, redone only when an input of the text changes. The
 * fill_ member carries the current element's fill to AddQuad, so it must be set before an
 * element's first quad. Textures are bound only after the visit, because asking for a sprite can
 * still replace the atlas texture.
 */
#include "app/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/render/shader_sources.h"
#include "app/render/sprite_atlas.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace hb::gfx {
namespace {

// Shader modes, as UiFragment reads them.
constexpr float kSolid = 0.0f, kSprite = 1.0f, kGlyph = 2.0f, kPanel = 3.0f, kShadow = 4.0f;
// Analytic shapes get this much room past their edge for the anti-aliased fringe.
constexpr float kFringe = 3.0f;
// Layouts of texts not drawn for this many frames are dropped.
constexpr uint64_t kLayoutLifetime = 120;

// Alpha is left alone and each colour channel stops at 1: 0.8 times 1.5 would be 1.2 and becomes
// 1.
glm::vec4 Shade(glm::vec4 c, float factor) {
    return {std::min(c.r * factor, 1.0f), std::min(c.g * factor, 1.0f),
            std::min(c.b * factor, 1.0f), c.a};
}

// Scratch space for line breaking, reused by every layout.
struct Placed {
    // The x position is in canvas units from the start of the glyph's own line, before alignment.
    // The line counts from 0 and indexes the widths in LineScratch.
    uint32_t codepoint;
    float x;
    int line;
};
// Both scratch buffers are shared by all layouts, so their contents last only until the next Fits
// clears them, and two layouts must not run at the same time.
std::vector<Placed>& PlacedScratch() {
    static std::vector<Placed> placed;
    return placed;
}
std::vector<float>& LineScratch() {
    static std::vector<float> lines;
    return lines;
}

}  // namespace

bool UiPass::Init(std::string& error) {
    if (!program_.Build("ui", shaders::UiVertex(), shaders::UiFragment(), error) ||
        !glyphAtlas_.Init(error)) {
        return false;
    }
    screenSize_ = program_.Uniform("uScreenSize");
    atlas_ = program_.Uniform("uAtlas");
    atlasScale_ = program_.Uniform("uAtlasScale");
    glyphs_ = program_.Uniform("uGlyphs");
    vertexArray_ = GlObject(GlKind::VertexArray);
    indices_ = GlObject(GlKind::Buffer);
    glBindVertexArray(vertexArray_.id());
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the vertex buffer has to exist before the attributes are described.
    vertices_.Upload(nullptr, 0);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset));
    };
    // Locations and component counts have to agree with the inputs of UiVertex. A field added to
    // Vertex needs its own line here.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, local));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 4, offsetof(Vertex, shape));
    attribute(4, 4, offsetof(Vertex, color2));
    attribute(5, 4, offsetof(Vertex, params));
    attribute(6, 4, offsetof(Vertex, fill));
    attribute(7, 2, offsetof(Vertex, rectUv));
    // The element buffer binding is part of the vertex array's state, so it is made while the
    // array is still bound and returns with it in Draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBindVertexArray(0);
    return true;
}

// Appends four vertices in the order bottom-left, bottom-right, top-right, top-left, which the
// index pattern in Draw relies on. Element space has y up, so the first two corners take the
// bottom colour.
void UiPass::AddQuad(const glm::mat4& toScreen, const Rect& element, const Quad& q) {
    const glm::vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
    const glm::vec2 locals[4] = {
        q.localMin, {q.localMax.x, q.localMin.y}, q.localMax, {q.localMin.x, q.localMax.y}};
    // Fill coordinates divide by the element's size, and the floor keeps a zero-sized element from
    // dividing by zero.
    glm::vec2 size = glm::max(element.size(), glm::vec2(1e-4f));
    for (int k = 0; k < 4; ++k) {
        glm::vec4 screen = toScreen * glm::vec4(corners[k], 0.0f, 1.0f);
        // The last value is relative to the whole element rather than the quad, so all quads of a
        // panel are cut by one common fill. Padded corners fall outside 0..1: 3 units left of an
        // element 100 wide gives -0.03.
        batch_.push_back({glm::vec2(screen), locals[k], k < 2 ? q.bottom : q.top, q.shape, q.color2,
                          q.params, fill_, (corners[k] - element.min()) / size});
    }
}

// Paints back to front: shadow, lip, face, gloss. The order matters because each layer is blended
// over the ones before it.
void UiPass::DrawPanel(const PanelStyle& style, const glm::mat4& toScreen, const Rect& rect,
                       glm::vec4 color) {
    glm::vec2 lo = rect.min(), hi = rect.max();
    // The lip's height is taken off first, so the radius suits the face. A pill of 200 by 60 with
    // a lip of 8 has a shortest side of 52 and a radius of 26.
    float shortest = std::min(rect.width, rect.height - style.lip);
    float radius = style.pill ? shortest * 0.5f : std::min(style.cornerRadius, shortest * 0.5f);
    // A lip taller than the rect makes the shortest side negative, and the radius with it.
    radius = std::max(radius, 0.0f);
    // Builds a quad larger than the shape by the fringe. Local coordinates have their origin at
    // the shape's centre, and the half sizes in shape describe the unpadded rectangle. The radius
    // is capped again because the gloss is smaller than the panel it was computed for.
    auto rounded = [&](glm::vec2 a, glm::vec2 b, glm::vec4 top, glm::vec4 bottom, float r) {
        glm::vec2 half = (b - a) * 0.5f, pad(kFringe);
        Quad q{a - pad, b + pad, -half - pad, half + pad, top, bottom};
        q.shape = {kPanel, half.x, half.y, std::min(r, std::min(half.x, half.y))};
        return q;
    };
    if (style.shadowBlur > 0.0f) {
        // The blur spreads well past the edge, so the quad grows by twice the blur plus the
        // fringe: a blur of 10 pads by 23 on each side.
        glm::vec2 half = (hi - lo) * 0.5f, pad(style.shadowBlur * 2.0f + kFringe);
        glm::vec4 shade(0.05f, 0.06f, 0.16f, style.shadowAlpha * color.a);
        // Only the corners move by the offset. The local coordinates stay centred, so the whole
        // shadow shifts without changing shape.
        Quad q{lo - pad + style.shadowOffset,
               hi + pad + style.shadowOffset,
               -half - pad,
               half + pad,
               shade,
               shade};
        q.shape = {kShadow, half.x, half.y, radius};
        q.params = {0.0f, style.shadowBlur, 0.0f, 0.0f};
        AddQuad(toScreen, rect, q);
    }
    glm::vec2 faceLo = lo;
    if (style.lip > 0.0f) {
        glm::vec4 lip = Shade(color, style.lipShade);
        // The lip is a full-size panel in the shaded colour. The face then starts higher and
        // covers all but a strip at the bottom.
        AddQuad(toScreen, rect, rounded(lo, hi, lip, lip, radius));
        faceLo.y += style.lip;
    }
    Quad face = rounded(faceLo, hi, Shade(color, 1.0f + style.gradient),
                        Shade(color, 1.0f - style.gradient), radius);
    if (style.borderWidth > 0.0f) {
        face.params.x = style.borderWidth;
        glm::vec4 border = style.borderColor.ToVec4();
        // The border's alpha is multiplied by the element's, so both fade together.
        face.color2 = {border.r, border.g, border.b, border.a * color.a};
    }
    AddQuad(toScreen, rect, face);
    if (style.gloss > 0.0f) {
        // A soft sheen over the upper part of the face.
        float inset = style.borderWidth + 6.0f;
        glm::vec2 a(faceLo.x + inset, faceLo.y + (hi.y - faceLo.y) * 0.5f);
        glm::vec2 b(hi.x - inset, hi.y - inset);
        // Small panels leave no room for the sheen. With a border of 2 the inset is 8: a face 20
        // high gives a band from 10 to 12, one 16 high gives 8 to 8 and is skipped.
        if (b.x > a.x && b.y > a.y) {
            glm::vec4 top(1.0f, 1.0f, 1.0f, style.gloss * color.a), bottom(1.0f, 1.0f, 1.0f, 0.0f);
            AddQuad(toScreen, rect, rounded(a, b, top, bottom, std::max(radius - inset, 0.0f)));
        }
    }
}

// Picks one of three paths: a flat quad when no sprite is named, DrawPanel for panel styles, or a
// textured quad from the atlas. Panels always take the full rect, since preserveAspect is looked
// at only for painted sprites.
void UiPass::DrawImage(const Image& image, const glm::mat4& toScreen, const Rect& rect,
                       SpriteAtlas& sprites) {
    glm::vec4 color = image.drawColor().ToVec4();
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Set before any quad is added, because AddQuad copies it into every vertex. A method of -1
    // means no fill.
    fill_ =
        image.type == Image::Type::Filled
            ? glm::vec4(static_cast<float>(image.fillMethod), static_cast<float>(image.fillOrigin),
                        image.fillClockwise ? 1.0f : 0.0f, image.fillAmount())
            : glm::vec4(-1.0f, 0.0f, 0.0f, 1.0f);
    if (image.type == Image::Type::Filled && image.fillAmount() <= 0.0f) return;
    if (image.sprite.empty()) {
        AddQuad(toScreen, rect, {rect.min(), rect.max(), {}, {}, color, color, glm::vec4(kSolid)});
        return;
    }
    const SpriteDef& def = SpriteRegistry::Resolve(image.sprite);
    if (def.kind == SpriteDef::Kind::Panel) {
        DrawPanel(def.panel, toScreen, rect, color);
        return;
    }
    Rect r = rect;
    if (image.preserveAspect) {
        float aspect = def.aspect();
        // The largest size with the sprite's aspect that fits is centred in the rect. A square
        // sprite in a 200 by 100 rect becomes 100 by 100, with 50 units free on either side.
        glm::vec2 size = rect.width / rect.height > aspect
                             ? glm::vec2(rect.height * aspect, rect.height)
                             : glm::vec2(rect.width, rect.width / aspect);
        glm::vec2 lo = rect.center() - size * 0.5f;
        r = {lo.x, lo.y, size.x, size.y};
    }
    // This may paint the sprite or enlarge the atlas. The coordinates refer to the atlas at full
    // height, so those already in the batch stay valid.
    const AtlasRect& uv = sprites.Get(def);
    AddQuad(toScreen, r, {r.min(), r.max(), uv.uvMin, uv.uvMax, color, color, glm::vec4(kSprite)});
}

// Breaks the text into lines at the given size and reports whether the block fits the layout's
// rect. With build set it also makes the glyph quads, whether or not the text fits; without it the
// layout is left untouched, which lets LayoutFor try sizes.
bool UiPass::Fits(Layout& layout, int fontSize, bool build) {
    const bool bold = layout.bold;
    const float scale = static_cast<float>(fontSize) / GlyphAtlas::kRasterSize;
    std::vector<Placed>& placed = PlacedScratch();
    std::vector<float>& lines = LineScratch();
    placed.clear();
    lines.clear();
    float pen = 0.0f;
    int line = 0, lastBreak = -1;
    uint32_t previous = 0;
    for (size_t i = 0; i < layout.text.size();) {
        uint32_t cp = NextCodepoint(layout.text, i);
        if (cp == '\n') {
            lines.push_back(pen);
            ++line, pen = 0.0f, lastBreak = -1, previous = 0;
            continue;
        }
        const GlyphAtlas::Glyph* g = glyphAtlas_.Get(cp, bold);
        if (!g) continue;
        if (previous) pen += glyphAtlas_.Kerning(previous, cp, bold) * scale;
        float right = pen + (g->offset.x + g->size.x - GlyphAtlas::kSpread) * scale;
        // Spaces may hang over the edge without wrapping. A word with no space before it on its
        // line is not split either; it runs over and makes the text not fit.
        if (cp != ' ' && right > layout.size.x && lastBreak >= 0) {
            // Wrap at the last space: what follows it starts the next line.
            float shift = placed[lastBreak].x + glyphAtlas_.Get(' ', bold)->advance * scale;
            // The finished line ends before the space. With the space at 60, an advance of 5 and
            // the pen at 95, the line is 60 wide, the glyphs after the space move left by 65 and
            // the pen continues at 30.
            lines.push_back(placed[lastBreak].x);
            ++line;
            for (size_t k = lastBreak + 1; k < placed.size(); ++k) {
                placed[k].x -= shift;
                placed[k].line = line;
            }
            pen -= shift;
            lastBreak = -1;
        }
        if (cp == ' ') lastBreak = static_cast<int>(placed.size());
        placed.push_back({cp, pen, line});
        pen += g->advance * scale;
        previous = cp;
    }
    // The last line is closed here, so there is at least one width even for empty text, and every
    // placed glyph's line has an entry.
    lines.push_back(pen);
    const float lineHeight = glyphAtlas_.lineSkip(bold) * scale;
    float widest = *std::max_element(lines.begin(), lines.end());
    bool fits = widest <= layout.size.x + 0.5f &&
                static_cast<float>(lines.size()) * lineHeight <= layout.size.y + 0.5f;
    if (!build) return fits;

    layout.glyphs.clear();
    layout.unitsPerPixel = scale;
    // The anchor counts along rows of three, starting at the top left: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    const auto column = static_cast<int>(layout.alignment) % 3;
    const auto row = static_cast<int>(layout.alignment) / 3;
    float block = static_cast<float>(lines.size()) * lineHeight;
    // The y of the block's upper edge, measured from the rect's bottom. For a block of 40 in a
    // rect of 100 it is 100, 70 or 40.
    float top = row == 0 ? layout.size.y : row == 1 ? (layout.size.y + block) * 0.5f : block;
    for (const Placed& p : placed) {
        const GlyphAtlas::Glyph* g = glyphAtlas_.Get(p.codepoint, bold);
        if (!g || g->size.x <= 0.0f) continue;
        float width = lines[p.line];
        float x0 = column == 0   ? 0.0f
                   : column == 1 ? (layout.size.x - width) * 0.5f
                                 : layout.size.x - width;
        float baseline =
            top - glyphAtlas_.ascent(bold) * scale - static_cast<float>(p.line) * lineHeight;
        glm::vec2 lo(x0 + p.x + g->offset.x * scale, baseline + g->offset.y * scale);
        // The v coordinates are swapped, so the quad's bottom edge takes the glyph's larger v.
        layout.glyphs.push_back(
            {lo, lo + g->size * scale, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y}});
    }
    return fits;
}

// Entries are keyed by the text's address. Every input of the layout is compared, so a different
// Text at a reused address cannot get a stale result. The returned reference stays good until Draw
// drops old entries after the visit.
const UiPass::Layout& UiPass::LayoutFor(const Text& text, const Rect& rect) {
    Layout& layout = layouts_[&text];
    layout.frame = frame_;
    bool same = layout.text == text.text && layout.fontSize == text.fontSize &&
                layout.bold == text.bold && layout.alignment == text.alignment &&
                layout.size == rect.size() && layout.bestFit == text.resizeTextForBestFit &&
                layout.minSize == text.resizeTextMinSize &&
                layout.maxSize == text.resizeTextMaxSize;
    if (same) return layout;
    layout.text = text.text;
    layout.fontSize = text.fontSize;
    layout.bold = text.bold;
    layout.alignment = text.alignment;
    layout.size = rect.size();
    layout.bestFit = text.resizeTextForBestFit;
    layout.minSize = text.resizeTextMinSize;
    layout.maxSize = text.resizeTextMaxSize;
    int size = text.fontSize;
    if (text.resizeTextForBestFit) {
        size = std::max(1, text.resizeTextMinSize);
        // Sizes are tried from the largest down, and the first that fits wins. The minimum is
        // never tested, only fallen back on: with 10 to 40, the trials run from 40 to 11.
        for (int s = text.resizeTextMaxSize; s > text.resizeTextMinSize; --s) {
            if (Fits(layout, s, false)) {
                size = s;
                break;
            }
        }
    }
    Fits(layout, size, true);
    return layout;
}

void UiPass::DrawText(const Text& text, const glm::mat4& toScreen, const Rect& rect) {
    glm::vec4 color = text.drawColor().ToVec4();
    if (text.text.empty() || color.a <= 0.0f) return;
    const Layout& layout = LayoutFor(text, rect);
    // Clears the fill an earlier image may have left behind; text is drawn whole.
    fill_ = glm::vec4(-1.0f, 0.0f, 0.0f, 1.0f);
    // Canvas units to distance-field units (0.5 is the edge, 1 is kSpread raster px out).
    float toField = 1.0f / (layout.unitsPerPixel * 2.0f * GlyphAtlas::kSpread);
    auto emit = [&](glm::vec2 offset, glm::vec4 body, glm::vec4 outline, float width) {
        for (const GlyphQuad& g : layout.glyphs) {
            Quad q{rect.min() + g.min + offset,
                   rect.min() + g.max + offset,
                   g.uvMin,
                   g.uvMax,
                   body,
                   body};
            q.shape = {kGlyph, width, 0.0f, 0.0f};
            q.color2 = outline;
            AddQuad(toScreen, rect, q);
        }
    };
    if (text.shadow.enabled) {
        glm::vec4 shadow = text.shadow.color.ToVec4();
        shadow.a *= color.a;
        float grow = text.outline.enabled ? glm::length(text.outline.distance) * toField : 0.0f;
        // The shadow of the whole text goes first, so no letter's shadow lies over its neighbour.
        // It is widened when there is an outline, to go with the wider letters.
        emit(text.shadow.distance, shadow, shadow, std::min(grow, 0.45f));
    }
    float width = 0.0f;
    glm::vec4 outline(0.0f);
    if (text.outline.enabled) {
        outline = text.outline.color.ToVec4();
        outline.a *= color.a;
        // The field reaches only 0.5 beyond the edge, so the width is capped just short of that.
        width = std::min(
            std::max(std::abs(text.outline.distance.x), std::abs(text.outline.distance.y)) *
                toField,
            0.45f);
    }
    emit(glm::vec2(0.0f), color, outline, width);
}

// The image of an object is added before its text, so a label lies on top of its own background.
void UiPass::Draw(int width, int height, SpriteAtlas& sprites, int& drawCalls) {
    ++frame_;
    batch_.clear();
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        canvas->VisitElements([&](RectTransform& rt, const glm::mat4& toScreen, const Rect& rect) {
            SceneObject& object = rt.gameObject();
            if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
                DrawImage(*image, toScreen, rect, sprites);
            }
            if (const Text* text = object.GetComponent<Text>(); text && text->enabled()) {
                DrawText(*text, toScreen, rect);
            }
        });
    }
    // Runs before the early return, so layouts age even when nothing is drawn. One last used in
    // frame 10 is dropped in frame 131.
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        it = frame_ - it->second.frame > kLayoutLifetime ? layouts_.erase(it) : std::next(it);
    }
    if (batch_.empty()) return;
    glyphAtlas_.Flush();

    size_t quads = batch_.size() / 4;
    glBindVertexArray(vertexArray_.id());
    if (quads > indexQuads_) {
        // Growing by half and 64 more keeps a slowly growing interface from refilling the buffer
        // each frame: 100 quads make room for 214. The pattern does not depend on content, so
        // smaller batches use the front of it.
        indexQuads_ = quads + quads / 2 + 64;
        std::vector<uint32_t> indices;
        indices.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q) {
            uint32_t b = q * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                     indices.data(), GL_STATIC_DRAW);
    }
    vertices_.Upload(batch_.data(), batch_.size() * sizeof(Vertex));
    program_.Use();
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprites.texture());
    glUniform1i(atlas_, 0);
    // Read after the visit, when the atlas has its height for this draw; an earlier value could
    // belong to the texture before it grew.
    glUniform2f(atlasScale_, sprites.uvScale().x, sprites.uvScale().y);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphAtlas_.texture());
    glUniform1i(glyphs_, 1);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // These factors take colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Unit 0 is made active again because SpriteAtlas binds its texture to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

}  // namespace hb::gfx
