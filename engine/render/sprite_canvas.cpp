/*
 * Rasterises shapes into a buffer of float pixels. The named shapes describe themselves as a
 * signed distance function with a bounding box, and Shape does the drawing: it samples the
 * function at pixel centres, turns distance into coverage and blends the paint over what is there.
 * Later calls therefore cover earlier ones. ToRgba8 and At read the buffer without changing it.
 */
#include "engine/render/sprite_canvas.h"

#include <algorithm>
#include <cmath>

namespace hb {

float SdRoundedBox(glm::vec2 p, glm::vec2 halfSize, float radius) {
    // A radius larger than the shorter half side is cut to it: half sizes 10 by 4 with radius 6
    // use 4, which gives fully round ends.
    radius = std::min(radius, std::min(halfSize.x, halfSize.y));
    glm::vec2 q = glm::abs(p) - halfSize + radius;
    // q is measured from a box shrunk by the radius. The length term counts only outside that
    // inner box and the min term only inside it; subtracting the radius moves the zero line back
    // out to the rounded outline.
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // h is how far along the segment the nearest point lies. Clamping it to the ends is what makes
    // caps round, and a segment of no length is treated as the point a.
    float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Distance to the nearest edge, negative inside by the even-odd rule.
float SdPolygon(glm::vec2 p, const glm::vec2* v, size_t n) {
    // Too few points for an area, so everything counts as far outside and nothing is covered.
    if (n < 3) return 1e9f;
    // d stays a squared distance until the return, so one square root serves all the edges.
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        float len2 = glm::dot(e, e);
        glm::vec2 b = w - e * (len2 > 0 ? std::clamp(glm::dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, glm::dot(b, b));
        // Counts edges crossed by a ray from p towards +x. The first test also rules out
        // horizontal edges, so the division below it never sees a zero height.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
            inside = !inside;
        }
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

// One scale, taken from the width, serves both axes, so the pixel size needs the same proportions
// as the units. 128 pixels over 100 units gives 0.78125 units per pixel.
SpriteCanvas::SpriteCanvas(int pixelWidth, int pixelHeight, glm::vec2 units)
    : width_(pixelWidth),
      height_(pixelHeight),
      units_(units),
      unitsPerPixel_(units.x / static_cast<float>(pixelWidth)),
      pixels_(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight), glm::vec4(0)) {
}

void SpriteCanvas::Shape(const std::function<float(glm::vec2)>& sdf, glm::vec2 boxMin,
                         glm::vec2 boxMax, const Paint& paint, float soft) {
    // Grow the box by the blur and a pixel of edge so that the fade is not clipped.
    float margin = soft + 2.0f * unitsPerPixel_;
    float ppu = 1.0f / unitsPerPixel_;
    // The pixel range is clipped to the canvas; for a shape wholly outside, the range is empty and
    // the loops do not run.
    int x0 = std::max(0, static_cast<int>(std::floor((boxMin.x - margin) * ppu)));
    int y0 = std::max(0, static_cast<int>(std::floor((boxMin.y - margin) * ppu)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil((boxMax.x + margin) * ppu)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil((boxMax.y + margin) * ppu)));
    float spanY = std::max(boxMax.y - boxMin.y, 1e-6f);
    // A hard edge gets half a pixel on either side of the outline, so coverage falls from 1 to 0
    // across one pixel, with 0.5 exactly on the outline.
    float edge = std::max(soft, unitsPerPixel_ * 0.5f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) * unitsPerPixel_,
                        (static_cast<float>(y) + 0.5f) * unitsPerPixel_);
            float d = sdf(p);
            float cover = soft > 0 ? 1.0f - glm::smoothstep(-edge, edge, d)
                                   : std::clamp(0.5f - d / (2.0f * edge), 0.0f, 1.0f);
            if (cover <= 0) continue;
            Color c = Color::Lerp(paint.bottom, paint.top, (p.y - boxMin.y) / spanY);
            float a = c.a * cover;
            // Premultiplied colour reduces the blend to one multiply and add: white at alpha 0.5
            // over opaque black gives 0.5 grey with alpha 1.
            glm::vec4 src(c.r * a, c.g * a, c.b * a, a);
            glm::vec4& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            dst = src + dst * (1.0f - a);
        }
    }
}

void SpriteCanvas::Circle(glm::vec2 center, float radius, const Paint& paint, float soft) {
    Shape([=](glm::vec2 p) { return glm::length(p - center) - radius; }, center - radius,
          center + radius, paint, soft);
}

void SpriteCanvas::Ring(glm::vec2 center, float radius, float thickness, const Paint& paint,
                        float soft) {
    // The radius runs to the middle of the band, with half the thickness on each side: radius 40
    // and thickness 10 cover 35 to 45.
    Shape(
        [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; },
        center - radius - thickness, center + radius + thickness, paint, soft);
}

void SpriteCanvas::RoundedRect(glm::vec2 center, glm::vec2 halfSize, float radius,
                               const Paint& paint, float soft) {
    Shape([=](glm::vec2 p) { return SdRoundedBox(p - center, halfSize, radius); },
          center - halfSize, center + halfSize, paint, soft);
}

void SpriteCanvas::Polygon(std::initializer_list<glm::vec2> points, const Paint& paint,
                           float soft) {
    Polygon(std::vector<glm::vec2>(points), paint, soft);
}

void SpriteCanvas::Polygon(const std::vector<glm::vec2>& points, const Paint& paint, float soft) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Capturing by reference is enough because Shape has finished with the function when it
    // returns.
    Shape([&points](glm::vec2 p) { return SdPolygon(p, points.data(), points.size()); }, lo, hi,
          paint, soft);
}

void SpriteCanvas::Line(glm::vec2 a, glm::vec2 b, float width, const Paint& paint, float soft) {
    float r = width * 0.5f;
    Shape([=](glm::vec2 p) { return SdSegment(p, a, b) - r; }, glm::min(a, b) - r,
          glm::max(a, b) + r, paint, soft);
}

void SpriteCanvas::Polyline(std::initializer_list<glm::vec2> points, float width,
                            const Paint& paint, float soft) {
    std::vector<glm::vec2> v(points);
    if (v.size() < 2) return;
    glm::vec2 lo = v[0], hi = v[0];
    for (glm::vec2 p : v) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    float r = width * 0.5f;
    // One shape for the whole stroke, so overlapping joins do not blend twice.
    Shape(
        [&v, r](glm::vec2 p) {
            // The nearest segment wins, and taking half the width off its distance turns the
            // centre line into a stroke.
            float d = 1e9f;
            for (size_t i = 0; i + 1 < v.size(); ++i) d = std::min(d, SdSegment(p, v[i], v[i + 1]));
            return d - r;
        },
        lo - r, hi + r, paint, soft);
}

void SpriteCanvas::Star(glm::vec2 center, float outerRadius, float innerRadius, int points,
                        const Paint& paint, float soft) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        // Starts at a quarter turn, so the first tip points up, then alternates outer and inner
        // corners. Five points make 10 corners, 36 degrees apart.
        float a = 1.5707963f + 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        v.push_back(center + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    Polygon(v, paint, soft);
}

std::vector<uint8_t> SpriteCanvas::ToRgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        const glm::vec4* row = &pixels_[static_cast<size_t>(y) * width_];
        uint8_t* dst = &out[static_cast<size_t>(y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            for (int k = 0; k < 4; ++k) {
                float v = std::clamp(row[x][k], 0.0f, 1.0f);
                // Rounds to the nearest byte instead of cutting down, so 0.5 becomes 128.
                dst[x * 4 + k] = static_cast<uint8_t>(std::lround(v * 255.0f));
            }
        }
    }
    return out;
}

glm::vec4 SpriteCanvas::At(glm::vec2 p) const {
    // Points off the canvas read the nearest border pixel.
    int x = std::clamp(static_cast<int>(p.x / unitsPerPixel_), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(p.y / unitsPerPixel_), 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

}  // namespace hb
