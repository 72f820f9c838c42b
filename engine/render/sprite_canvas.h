#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"

namespace hb {

// Fills a shape from its top colour to its bottom colour (a plain colour when both match).
struct Paint {
    Color top = Color::white;
    Color bottom = Color::white;

    Paint() = default;
    Paint(Color c) : top(c), bottom(c) {}  // NOLINT: a colour is a plain paint
    Paint(Color topColor, Color bottomColor) : top(topColor), bottom(bottomColor) {}
};

// A small software canvas on which procedural sprites are drawn once, before they go into
// the atlas. Shapes are signed distance functions, so every edge is anti-aliased and a
// sprite looks the same at any resolution it is rasterised at.
//
// Coordinates are the sprite's own design units, (0, 0) at the bottom-left and y up, over
// the size given at construction (100 x 100 for most icons). Colours blend "over" what is
// already drawn. `soft` widens an edge into a blur of that many units, for glows and
// drop shadows.
class SpriteCanvas {
public:
    SpriteCanvas(int pixelWidth, int pixelHeight, glm::vec2 units);

    glm::vec2 units() const { return units_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    void Circle(glm::vec2 center, float radius, const Paint& paint, float soft = 0);
    void Ring(glm::vec2 center, float radius, float thickness, const Paint& paint, float soft = 0);
    void RoundedRect(glm::vec2 center, glm::vec2 halfSize, float radius, const Paint& paint,
                     float soft = 0);
    // Any simple polygon, in either winding.
    void Polygon(std::initializer_list<glm::vec2> points, const Paint& paint, float soft = 0);
    void Polygon(const std::vector<glm::vec2>& points, const Paint& paint, float soft = 0);
    // A stroke with round caps and joins.
    void Line(glm::vec2 a, glm::vec2 b, float width, const Paint& paint, float soft = 0);
    void Polyline(std::initializer_list<glm::vec2> points, float width, const Paint& paint,
                  float soft = 0);
    void Star(glm::vec2 center, float outerRadius, float innerRadius, int points,
              const Paint& paint, float soft = 0);

    // The general form: sdf(p) < 0 inside, in design units, evaluated over the box.
    void Shape(const std::function<float(glm::vec2)>& sdf, glm::vec2 boxMin, glm::vec2 boxMax,
               const Paint& paint, float soft = 0);

    // Premultiplied RGBA, 8 bits per channel, bottom row first (OpenGL's texture order, so
    // texture coordinate v grows upwards like the design units).
    std::vector<uint8_t> ToRgba8() const;
    // Premultiplied colour of the pixel containing the design-unit point (for tests).
    glm::vec4 At(glm::vec2 p) const;

private:
    int width_, height_;
    glm::vec2 units_;
    float unitsPerPixel_;
    std::vector<glm::vec4> pixels_;  // premultiplied, bottom row first
};

// Signed distances used by sprites and tests.
float SdRoundedBox(glm::vec2 p, glm::vec2 halfSize, float radius);
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
float SdPolygon(glm::vec2 p, const glm::vec2* points, size_t count);

}  // namespace hb
