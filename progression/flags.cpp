/*
 * Paints country flags from signed distance functions, which are negative inside a shape, and
 * registers them as sprites. A country code is looked up in kFlags, PaintFlagFrame builds a
 * Painter clipped to the rounded outline, the entry's art function draws through it, and a sheen
 * and rim go on top. Later shapes cover earlier ones, so the order of calls inside an art function
 * is part of the drawing. Coordinates are flag units with y pointing up: (0, 0) is the bottom left
 * corner and (150, 100) the top right.
 */
#include "progression/flags.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/log.h"
#include "engine/render/sprite_canvas.h"
#include "engine/render/sprite_registry.h"

namespace hb {
namespace {

using glm::vec2;
using Sdf = std::function<float(vec2)>;

constexpr float W = kFlagUnitsWide;
constexpr float H = kFlagUnitsHigh;
constexpr float kCorner = 9.0f;
constexpr float kPi = 3.14159265f;

constexpr Color kWhite = Color::FromBytes(255, 255, 255);
constexpr Color kBlack = Color::FromBytes(20, 20, 24);

// Splits a 0xRRGGBB value into its bytes: 0xFF9933 gives 255, 153, 51.
Color Rgb(int hex) {
    return Color::FromBytes((hex >> 16) & 255, (hex >> 8) & 255, hex & 255);
}

// Turns corner coordinates into the centre and half size that SdRoundedBox takes; a radius of 0
// keeps the corners square.
float SdBox(vec2 p, vec2 lo, vec2 hi) {
    return SdRoundedBox(p - (lo + hi) * 0.5f, (hi - lo) * 0.5f, 0);
}

// Draws the shapes of one flag, each cut to the flag's rounded outline (and to a smaller
// box for a canton), so stripes can simply run past the edges.
class Painter {
public:
    Painter(SpriteCanvas& canvas, vec2 lo, vec2 hi, Sdf clip)
        : c_(canvas), lo_(lo), hi_(hi), clip_(std::move(clip)) {}

    // The same painter cut to a box inside the flag.
    Painter Inside(vec2 lo, vec2 hi) const {
        // The clip is copied into the new function, so the result does not depend on this painter
        // staying alive. Taking the larger of two distances intersects the shapes, which keeps the
        // flag's rounded corner on a canton that touches it.
        Sdf outer = clip_;
        return Painter(c_, lo, hi,
                       [outer, lo, hi](vec2 p) { return std::max(outer(p), SdBox(p, lo, hi)); });
    }
    vec2 lo() const { return lo_; }
    vec2 hi() const { return hi_; }
    vec2 size() const { return hi_ - lo_; }
    // A point in the painter's box from fractions of its width and height.
    vec2 At(float fx, float fy) const { return lo_ + size() * vec2(fx, fy); }

    void Shape(const Sdf& sdf, const Paint& paint) const { Shape(sdf, lo_, hi_, paint); }
    // A shape in a solid colour that lies within [lo, hi]: only the pixels there are
    // visited. Cut to the painter's box it paints the same, and a flag of fifty stars does
    // not visit the whole flag fifty times.
    void ShapeWithin(const Sdf& sdf, vec2 lo, vec2 hi, Color color) const {
        // The box is trimmed to the painter's own, so a shape that runs past the edge costs no
        // visits out there.
        Shape(sdf, glm::max(lo, lo_), glm::min(hi, hi_), color);
    }
    // A gradient paint runs over the box given, from its top to its bottom.
    void Shape(const Sdf& sdf, vec2 boxLo, vec2 boxHi, const Paint& paint) const {
        // The lambda refers to sdf and clip without copying them, so it is valid only during this
        // call. The box handed on is 2 units larger on each side, while the distance function
        // still decides where paint lands.
        const Sdf& clip = clip_;
        c_.Shape([&](vec2 p) { return std::max(sdf(p), clip(p)); }, boxLo - 2.0f, boxHi + 2.0f,
                 paint);
    }
    void Fill(Color color) const { Rect(lo_, hi_, color); }
    void Rect(vec2 lo, vec2 hi, Color color) const {
        ShapeWithin([=](vec2 p) { return SdBox(p, lo, hi); }, lo, hi, color);
    }
    // Stripes from the top down, sized by weight. Each stripe runs on to the bottom edge
    // under the next one, so neighbours meet without a seam.
    void Horizontal(std::initializer_list<std::pair<Color, float>> bands) const {
        // Weights are relative and need not add up to anything fixed: 1, 1, 2, 1, 1 totals 6, so
        // on a flag 100 units high the middle stripe takes 33.3 and the others 16.7 each.
        float total = 0;
        for (const auto& b : bands) total += b.second;
        float top = hi_.y;
        for (const auto& b : bands) {
            Rect({lo_.x, lo_.y}, {hi_.x, top}, b.first);
            top -= size().y * b.second / total;
        }
    }
    void Horizontal(std::initializer_list<Color> colors) const {
        float top = hi_.y;
        for (Color c : colors) {
            Rect({lo_.x, lo_.y}, {hi_.x, top}, c);
            top -= size().y / static_cast<float>(colors.size());
        }
    }
    // Works like the weighted Horizontal, from left to right: every band reaches the right edge
    // and the next one covers its excess. Weights 1, 2, 1 over 150 units put the borders at 37.5
    // and 112.5.
    void Vertical(std::initializer_list<std::pair<Color, float>> bands) const {
        float total = 0;
        for (const auto& b : bands) total += b.second;
        float left = lo_.x;
        for (const auto& b : bands) {
            Rect({left, lo_.y}, {hi_.x, hi_.y}, b.first);
            left += size().x * b.second / total;
        }
    }
    void Vertical(std::initializer_list<Color> colors) const {
        float left = lo_.x;
        for (Color c : colors) {
            Rect({left, lo_.y}, {hi_.x, hi_.y}, c);
            left += size().x / static_cast<float>(colors.size());
        }
    }
    void Disc(vec2 center, float radius, Color color) const {
        ShapeWithin([=](vec2 p) { return glm::length(p - center) - radius; }, center - radius,
                    center + radius, color);
    }
    void Ring(vec2 center, float radius, float width, Color color) const {
        // The width straddles the radius: radius 16 and width 4.5 fill the distances from 13.75 to
        // 18.25, so the box has to reach to the outer edge.
        const float outer = radius + width * 0.5f;
        ShapeWithin(
            [=](vec2 p) { return std::abs(glm::length(p - center) - radius) - width * 0.5f; },
            center - outer, center + outer, color);
    }
    void Polygon(std::vector<vec2> points, Color color) const {
        // front() below needs at least one point.
        if (points.empty()) return;
        vec2 lo = points.front(), hi = points.front();
        for (vec2 q : points) {
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        // The bounding box is measured before the points move into the lambda, which then owns
        // them for as long as the distance function is in use.
        ShapeWithin(
            [pts = std::move(points)](vec2 p) { return SdPolygon(p, pts.data(), pts.size()); }, lo,
            hi, color);
    }
    // A straight band of the given width from a to b, square-ended.
    void Bar(vec2 a, vec2 b, float width, Color color) const {
        // n is the line's direction turned by 90 degrees and scaled to half the width. The ends
        // must differ, because a zero-length vector cannot be normalized.
        const vec2 n = glm::normalize(vec2(a.y - b.y, b.x - a.x)) * (width * 0.5f);
        Polygon({a + n, b + n, b - n, a - n}, color);
    }
    // A star with `points` tips; `angle` (degrees) is the direction of the first tip.
    void Star(vec2 center, float outer, float inner, int points, float angle, Color color) const {
        std::vector<vec2> pts;
        // Tips and notches alternate, so a star has twice as many corners as tips, spaced 180 /
        // points degrees apart. Five tips give ten corners at 36-degree steps, even ones at the
        // outer radius and odd ones at the inner.
        for (int i = 0; i < 2 * points; ++i) {
            const float a =
                glm::radians(angle + 180.0f * static_cast<float>(i) / static_cast<float>(points));
            const float r = i % 2 == 0 ? outer : inner;
            pts.push_back(center + r * vec2(std::cos(a), std::sin(a)));
        }
        Polygon(std::move(pts), color);
    }
    void Star5(vec2 center, float outer, Color color) const {
        Star(center, outer, outer * 0.4f, 5, 90, color);
    }
    // A crescent: a disc with an offset disc taken out of it.
    void Crescent(vec2 center, float radius, vec2 cutCenter, float cutRadius, Color color) const {
        ShapeWithin(
            [=](vec2 p) {
                // The negated distance of the second disc keeps only what lies outside it. Cutting
                // can only shrink the first disc, so that disc's box still bounds the result.
                return std::max(glm::length(p - center) - radius,
                                cutRadius - glm::length(p - cutCenter));
            },
            center - radius, center + radius, color);
    }
    // A Nordic cross: the upright at x (units from the hoist) and the arm across the middle.
    void NordicCross(float x, float width, Color color) const {
        Rect({x - width * 0.5f, lo_.y}, {x + width * 0.5f, hi_.y}, color);
        const float y = (lo_.y + hi_.y) * 0.5f;
        Rect({lo_.x, y - width * 0.5f}, {hi_.x, y + width * 0.5f}, color);
    }

private:
    // Held by reference and shared with painters made by Inside, so the canvas must outlive them
    // all.
    SpriteCanvas& c_;
    vec2 lo_, hi_;
    Sdf clip_;
};

// Every width is a share of the painter's height, which lets the same drawing fill a whole flag or
// a canton. At height 100 the white diagonals are 20 wide and the red ones 7, and the upright
// cross is 33.3 white under 20 red. The cross comes last because it has to cover the diagonals
// where they meet.
void UnionJack(const Painter& f) {
    const Color blue = Rgb(0x012169), red = Rgb(0xC8102E);
    const vec2 lo = f.lo(), hi = f.hi();
    const float h = f.size().y;
    f.Fill(blue);
    f.Bar(lo, hi, h * 0.2f, kWhite);
    f.Bar({lo.x, hi.y}, {hi.x, lo.y}, h * 0.2f, kWhite);
    f.Bar(lo, hi, h * 0.07f, red);
    f.Bar({lo.x, hi.y}, {hi.x, lo.y}, h * 0.07f, red);
    const vec2 mid = (lo + hi) * 0.5f;
    f.Rect({mid.x - h / 6, lo.y}, {mid.x + h / 6, hi.y}, kWhite);
    f.Rect({lo.x, mid.y - h / 6}, {hi.x, mid.y + h / 6}, kWhite);
    f.Rect({mid.x - h / 10, lo.y}, {mid.x + h / 10, hi.y}, red);
    f.Rect({lo.x, mid.y - h / 10}, {hi.x, mid.y + h / 10}, red);
}

void US(const Painter& f) {
    const Color red = Rgb(0xB22234), blue = Rgb(0x3C3B6E);
    const float stripe = H / 13;
    // White goes down first, so only the seven red stripes of the thirteen need drawing.
    f.Fill(kWhite);
    for (int i = 0; i < 13; i += 2) {
        const float k = static_cast<float>(i);
        f.Rect({0, H - stripe * (k + 1)}, {W, H - stripe * k}, red);
    }
    // The canton hangs from the top edge and is seven stripes high, so it ends on a stripe border,
    // at y = 46.2.
    const vec2 lo{0, H - 7 * stripe}, hi{60, H};
    f.Rect(lo, hi, blue);
    // Five rows of six and four rows of five make fifty stars. Odd rows start 5 units further
    // right, which places their stars midway between those above. Dividing by 10 leaves one row's
    // spacing free at the top and bottom.
    for (int row = 0; row < 9; ++row) {
        const int count = row % 2 == 0 ? 6 : 5;
        for (int col = 0; col < count; ++col) {
            const float x = (row % 2 == 0 ? 5.0f : 10.0f) + 10.0f * static_cast<float>(col);
            const float y = hi.y - (hi.y - lo.y) * (static_cast<float>(row) + 1) / 10.0f;
            f.Star5({x, y}, 2.6f, kWhite);
        }
    }
}

void GB(const Painter& f) {
    UnionJack(f);
}

void BR(const Painter& f) {
    f.Fill(Rgb(0x009C3B));
    f.Polygon({{75, 90}, {140, 50}, {75, 10}, {10, 50}}, Rgb(0xFFDF00));
    const vec2 c{75, 50};
    f.Disc(c, 25, Rgb(0x002776));
    f.Shape(
        [c](vec2 p) {
            // The band is a piece of a large ring, 5.6 units wide, whose centre lies below the
            // flag. Intersecting it with the disc of radius 25 stops it at the disc's edge.
            const float band = std::abs(glm::length(p - vec2(62, -12)) - 63) - 2.8f;
            return std::max(band, glm::length(p - c) - 25);
        },
        kWhite);
}

void JP(const Painter& f) {
    f.Fill(kWhite);
    f.Disc({75, 50}, 30, Rgb(0xBC002D));
}

void CA(const Painter& f) {
    const Color red = Rgb(0xD80621);
    f.Vertical({{red, 1}, {kWhite, 2}, {red, 1}});
    // The right half of the leaf from top to stem, as fractions of 32 units around the flag's
    // centre.
    static const float half[][2] = {
        {0, 0.95f},      {0.16f, 0.62f},  {0.32f, 0.72f}, {0.26f, 0.22f}, {0.52f, 0.5f},
        {0.58f, 0.36f},  {0.86f, 0.42f},  {0.76f, 0.1f},  {0.9f, 0.02f},  {0.46f, -0.34f},
        {0.54f, -0.52f}, {0.06f, -0.46f}, {0.06f, -0.95f}};
    std::vector<vec2> leaf;
    for (const auto& p : half) leaf.push_back({75 + 32 * p[0], 50 + 32 * p[1]});
    // The left half mirrors x and walks back up from the stem, so the outline stays one closed
    // loop. Index 0 is skipped because it lies on the axis and is already in the list.
    for (int i = 12; i >= 1; --i) leaf.push_back({75 - 32 * half[i][0], 50 + 32 * half[i][1]});
    f.Polygon(std::move(leaf), red);
}

void MX(const Painter& f) {
    f.Vertical({Rgb(0x006847), kWhite, Rgb(0xCE1126)});
    f.Ring({75, 48}, 11, 2.5f, Rgb(0x3F8F3F));
    f.Disc({75, 52}, 8, Rgb(0x8C5A2B));
}

void IN(const Painter& f) {
    f.Horizontal({Rgb(0xFF9933), kWhite, Rgb(0x138808)});
    const Color navy = Rgb(0x000080);
    const vec2 c{75, 50};
    f.Ring(c, 13, 2.2f, navy);
    // Each bar is a full diameter, so twelve of them at 15-degree steps give 24 spokes. They reach
    // 12 units out, just past the ring's inner edge at 11.9, which leaves no gap.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kPi / 12.0f;
        const vec2 d{std::cos(a), std::sin(a)};
        f.Bar(c - d * 12.0f, c + d * 12.0f, 1.0f, navy);
    }
    f.Disc(c, 2.6f, navy);
}

void CN(const Painter& f) {
    const Color yellow = Rgb(0xFFDE00);
    f.Fill(Rgb(0xDE2910));
    f.Star5({25, 75}, 15, yellow);
    const vec2 small[] = {{50, 90}, {60, 80}, {60, 66}, {50, 56}};
    for (vec2 s : small) {
        // Points the first tip of each small star at the centre of the large one. From (50, 90)
        // the direction is (-25, -15) before scaling, an angle of about -149 degrees.
        const vec2 d = glm::normalize(vec2(25, 75) - s);
        f.Star(s, 5, 2, 5, glm::degrees(std::atan2(d.y, d.x)), yellow);
    }
}

void KR(const Painter& f) {
    const Color red = Rgb(0xCD2E3A), blue = Rgb(0x0047A0);
    f.Fill(kWhite);
    const vec2 c{75, 50};
    // The emblem's axis lies along the flag's diagonal.
    const vec2 d = glm::normalize(vec2(W, -H));
    // n is d turned by 90 degrees and points to the upper right. The sign of the dot product with
    // it tells the two halves of the disc apart: red on n's side, blue on the other.
    const vec2 n{-d.y, d.x};
    const float r = 25;
    f.Shape([=](vec2 p) { return std::max(glm::length(p - c) - r, -glm::dot(p - c, n)); }, red);
    f.Shape([=](vec2 p) { return std::max(glm::length(p - c) - r, glm::dot(p - c, n)); }, blue);
    // Each half-size disc pushes its colour across the straight border, which turns it into an S
    // curve. Both must follow the two halves, or they would be painted over.
    f.Disc(c - d * (r * 0.5f), r * 0.5f, red);
    f.Disc(c + d * (r * 0.5f), r * 0.5f, blue);
    // Three bars at each corner, across the diagonal through it.
    const vec2 axes[] = {d, -d, glm::normalize(vec2(W, H)), -glm::normalize(vec2(W, H))};
    for (vec2 axis : axes) {
        const vec2 across{-axis.y, axis.x};
        for (int k = 0; k < 3; ++k) {
            // The bars sit 38, 44 and 50 units from the centre; at 3.6 wide they leave gaps of
            // 2.4.
            const vec2 m = c + axis * (38.0f + 6.0f * static_cast<float>(k));
            f.Bar(m - across * 11.0f, m + across * 11.0f, 3.6f, kBlack);
        }
    }
}

void TR(const Painter& f) {
    f.Fill(Rgb(0xE30A17));
    // The disc spans x from 27 to 77 and the cut from 38.5 to 78.5, so the crescent is 11.5 thick
    // at the left and open at the right. The star's first tip, at 180 degrees, points into that
    // opening.
    f.Crescent({52, 50}, 25, {58.5f, 50}, 20, kWhite);
    f.Star({84, 50}, 12.5f, 5, 5, 180, kWhite);
}

void VN(const Painter& f) {
    f.Fill(Rgb(0xDA251D));
    f.Star5({75, 50}, 30, Rgb(0xFFFF00));
}

void TH(const Painter& f) {
    const Color red = Rgb(0xA51931), white = Rgb(0xF4F5F8);
    f.Horizontal({{red, 1}, {white, 1}, {Rgb(0x2D2A4A), 2}, {white, 1}, {red, 1}});
}

void PH(const Painter& f) {
    const Color yellow = Rgb(0xFCD116);
    f.Horizontal({Rgb(0x0038A8), Rgb(0xCE1126)});
    // An equilateral triangle on the left edge: a side of 100 gives a height of 86.6.
    f.Polygon({{0, 0}, {0, H}, {86.6f, 50}}, kWhite);
    f.Star({28, 50}, 13, 6, 8, 0, yellow);
    f.Disc({28, 50}, 6.5f, yellow);
    for (vec2 s : {vec2(9, 87), vec2(9, 13), vec2(72, 50)}) f.Star5(s, 4.2f, yellow);
}

// Bands are equal in size and any number of colours works; two-band flags use it too.
void KeyTricolour(const Painter& f, std::initializer_list<Color> colors, bool vertical) {
    if (vertical) {
        f.Vertical(colors);
    } else {
        f.Horizontal(colors);
    }
}

void GR(const Painter& f) {
    const Color blue = Rgb(0x0D5EAF);
    f.Fill(kWhite);
    const float stripe = H / 9;
    for (int i = 0; i < 9; i += 2) {
        const float k = static_cast<float>(i);
        f.Rect({0, H - stripe * (k + 1)}, {W, H - stripe * k}, blue);
    }
    // The canton is a square of five stripes. It is filled blue first because white stripes run
    // beneath it, then gets a cross whose arms are one stripe thick.
    const vec2 lo{0, H - 5 * stripe}, hi{5 * stripe, H};
    f.Rect(lo, hi, blue);
    f.Rect({2 * stripe, lo.y}, {3 * stripe, hi.y}, kWhite);
    f.Rect({lo.x, H - 3 * stripe}, {hi.x, H - 2 * stripe}, kWhite);
}

void AU(const Painter& f) {
    f.Fill(Rgb(0x012169));
    // The top left quarter, 75 by 50 units, so the drawing comes out at half its full size.
    UnionJack(f.Inside({0, 50}, {75, 100}));
    f.Star({37.5f, 25}, 15, 7, 7, 90, kWhite);
    f.Star({112, 82}, 6, 2.6f, 7, 90, kWhite);
    f.Star({90, 56}, 6, 2.6f, 7, 90, kWhite);
    f.Star({133, 62}, 6, 2.6f, 7, 90, kWhite);
    f.Star({112, 18}, 6, 2.6f, 7, 90, kWhite);
    f.Star5({122, 45}, 3.5f, kWhite);
}

void AR(const Painter& f) {
    const Color sky = Rgb(0x74ACDF), sun = Rgb(0xF6B40E);
    f.Horizontal({sky, kWhite, sky});
    f.Star({75, 50}, 14, 9.5f, 16, 90, sun);
    f.Disc({75, 50}, 8, sun);
}

void PT(const Painter& f) {
    // Shares of 2 and 3 put the border at x = 60, which is where the emblem below is centred.
    f.Vertical({{Rgb(0x006600), 2}, {Rgb(0xFF0000), 3}});
    f.Ring({60, 50}, 16, 4.5f, Rgb(0xFFE900));
    f.Shape([](vec2 p) { return SdRoundedBox(p - vec2(60, 50), {8, 10}, 3); }, kWhite);
    f.Shape([](vec2 p) { return SdRoundedBox(p - vec2(60, 50), {5.5f, 7.5f}, 2); }, Rgb(0xD00000));
    f.Disc({60, 50}, 3, kWhite);
}

// The upright is fixed at x = 55, left of the middle. An inner cross is drawn only when its width
// is above zero; widths 24 and 12 leave 6 units of the outer colour showing on either side of it.
void NordicFlag(const Painter& f, Color field, Color cross, float width, Color inner = {},
                float innerWidth = 0) {
    f.Fill(field);
    f.NordicCross(55, width, cross);
    if (innerWidth > 0) f.NordicCross(55, innerWidth, inner);
}

void CH(const Painter& f) {
    f.Fill(Rgb(0xDA291C));
    f.Rect({67, 22}, {83, 78}, kWhite);
    f.Rect({47, 42}, {103, 58}, kWhite);
}

void PK(const Painter& f) {
    f.Vertical({{kWhite, 1}, {Rgb(0x01411C), 3}});
    // The cut is shifted up and to the right, so the crescent opens that way and leaves room for
    // the star.
    f.Crescent({93, 50}, 26, {101, 57}, 22, kWhite);
    f.Star({108, 62}, 8, 3.2f, 5, 40, kWhite);
}

void EG(const Painter& f) {
    const Color gold = Rgb(0xC09300);
    f.Horizontal({Rgb(0xCE1126), kWhite, kBlack});
    f.Polygon({{75, 62}, {84, 54}, {82, 42}, {75, 38}, {68, 42}, {66, 54}}, gold);
    f.Disc({75, 63}, 3.2f, gold);
}

using FlagArt = void (*)(const Painter&);

// The art is a plain function pointer, so lambdas in the table cannot capture anything. Codes are
// views of string literals, which live as long as the program.
struct FlagEntry {
    std::string_view code;
    FlagArt art;
};

// clang-format off
const FlagEntry kFlags[] = {
    {"US", US}, {"GB", GB}, {"BR", BR}, {"JP", JP}, {"CA", CA}, {"MX", MX}, {"IN", IN},
    {"CN", CN}, {"KR", KR}, {"TR", TR}, {"VN", VN}, {"TH", TH}, {"PH", PH}, {"GR", GR},
    {"AU", AU}, {"AR", AR}, {"PT", PT}, {"CH", CH}, {"PK", PK}, {"EG", EG},
    {"DE", [](const Painter& f) { KeyTricolour(f, {kBlack, Rgb(0xDD0000), Rgb(0xFFCE00)}, false); }},
    {"RU", [](const Painter& f) { KeyTricolour(f, {kWhite, Rgb(0x0039A6), Rgb(0xD52B1E)}, false); }},
    {"NL", [](const Painter& f) { KeyTricolour(f, {Rgb(0xAE1C28), kWhite, Rgb(0x21468B)}, false); }},
    {"AT", [](const Painter& f) { KeyTricolour(f, {Rgb(0xED2939), kWhite, Rgb(0xED2939)}, false); }},
    {"HU", [](const Painter& f) { KeyTricolour(f, {Rgb(0xCE2939), kWhite, Rgb(0x477050)}, false); }},
    {"ID", [](const Painter& f) { KeyTricolour(f, {Rgb(0xE70011), kWhite}, false); }},
    {"PL", [](const Painter& f) { KeyTricolour(f, {kWhite, Rgb(0xDC143C)}, false); }},
    {"UA", [](const Painter& f) { KeyTricolour(f, {Rgb(0x0057B7), Rgb(0xFFD700)}, false); }},
    {"FR", [](const Painter& f) { KeyTricolour(f, {Rgb(0x0055A4), kWhite, Rgb(0xEF4135)}, true); }},
    {"IT", [](const Painter& f) { KeyTricolour(f, {Rgb(0x009246), kWhite, Rgb(0xCE2B37)}, true); }},
    {"IE", [](const Painter& f) { KeyTricolour(f, {Rgb(0x169B62), kWhite, Rgb(0xFF883E)}, true); }},
    {"BE", [](const Painter& f) { KeyTricolour(f, {kBlack, Rgb(0xFDDA24), Rgb(0xEF3340)}, true); }},
    {"RO", [](const Painter& f) { KeyTricolour(f, {Rgb(0x002B7F), Rgb(0xFCD116), Rgb(0xCE1126)}, true); }},
    {"NG", [](const Painter& f) { KeyTricolour(f, {Rgb(0x008751), kWhite, Rgb(0x008751)}, true); }},
    {"ES", [](const Painter& f) { f.Horizontal({{Rgb(0xAA151B), 1}, {Rgb(0xF1BF00), 2}, {Rgb(0xAA151B), 1}}); }},
    {"CO", [](const Painter& f) { f.Horizontal({{Rgb(0xFCD116), 2}, {Rgb(0x003893), 1}, {Rgb(0xCE1126), 1}}); }},
    {"SE", [](const Painter& f) { NordicFlag(f, Rgb(0x006AA7), Rgb(0xFECC02), 16); }},
    {"DK", [](const Painter& f) { NordicFlag(f, Rgb(0xC8102E), kWhite, 14); }},
    {"FI", [](const Painter& f) { NordicFlag(f, kWhite, Rgb(0x002F6C), 24); }},
    {"NO", [](const Painter& f) { NordicFlag(f, Rgb(0xBA0C2F), kWhite, 24, Rgb(0x00205B), 12); }},
};
// clang-format on

const FlagEntry* FindFlag(std::string_view code) {
    // The comparison is exact, so lower-case codes find nothing. The returned pointer stays valid
    // because the table is static.
    for (const FlagEntry& e : kFlags) {
        if (e.code == code) return &e;
    }
    return nullptr;
}

void PaintFlagFrame(SpriteCanvas& canvas, FlagArt art) {
    const vec2 half{W * 0.5f, H * 0.5f};
    const Sdf outline = [half](vec2 p) { return SdRoundedBox(p - half, half, kCorner); };
    Painter flag(canvas, {0, 0}, {W, H}, outline);
    art(flag);
    // A sheen on the upper half and a faint rim.
    flag.Shape(
        [](vec2 p) {
            // The box starts at 45 percent of the height and overshoots the top by 4 units,
            // leaving the rounded outline to trim it. The gradient's limits are drawn in by 2
            // because Shape widens them again: 47 to 98 becomes 45 to 100.
            return SdBox(p, {0, H * 0.45f}, {W, H + 4});
        },
        {0, H * 0.45f + 2}, {W, H - 2}, Paint(kWhite.WithAlpha(0.16f), kWhite.WithAlpha(0.0f)));
    // The outline is below -2.2 deep inside the flag, so the negated sum is negative only within
    // 2.2 units of the edge or outside it. The painter's clip removes the outside and leaves the
    // rim.
    flag.Shape([outline](vec2 p) { return -(outline(p) + 2.2f); }, Color(0, 0, 0, 0.2f));
}

// Kept out of kFlags, so no country code leads to this drawing; it is registered under its own
// sprite name.
void Unknown(const Painter& f) {
    f.Fill(Rgb(0xB8BEC9));
    f.Ring({75, 50}, 22, 4, Rgb(0xE4E8EE));
    f.Rect({73, 28}, {77, 72}, Rgb(0xE4E8EE));
    f.Rect({53, 48}, {97, 52}, Rgb(0xE4E8EE));
}

}  // namespace

bool HasFlagPainter(std::string_view code) {
    return FindFlag(code) != nullptr;
}

bool PaintFlag(std::string_view code, SpriteCanvas& canvas) {
    const FlagEntry* entry = FindFlag(code);
    if (entry == nullptr) return false;
    PaintFlagFrame(canvas, entry->art);
    return true;
}

std::vector<std::string> RegisterFlagSprites(const std::vector<std::string>& codes) {
    // Both axes get 1.28 pixels per unit, 150 to 192 and 100 to 128, so circles stay round.
    constexpr glm::ivec2 kPixels{192, 128};
    const vec2 units{W, H};
    // Registered whatever the list holds, even an empty one, and not part of the returned codes.
    SpriteRegistry::RegisterPainted(
        std::string(kUnknownFlagSprite), [](SpriteCanvas& c) { PaintFlagFrame(c, Unknown); },
        kPixels, units);
    std::vector<std::string> registered;
    for (const std::string& code : codes) {
        const FlagEntry* entry = FindFlag(code);
        if (entry == nullptr) {
            Log::Warning("Flags: no drawing for country code \"" + code + "\"; left out");
            continue;
        }
        // A repeated code is registered and returned once. The search is linear over the codes
        // accepted so far.
        if (std::find(registered.begin(), registered.end(), code) != registered.end()) continue;
        // The painter captures this pointer by value, so it does not depend on the loop's
        // variables when it runs.
        FlagArt art = entry->art;
        SpriteRegistry::RegisterPainted(
            code, [art](SpriteCanvas& c) { PaintFlagFrame(c, art); }, kPixels, units);
        registered.push_back(code);
    }
    return registered;
}

}  // namespace hb
