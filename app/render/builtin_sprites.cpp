/*
 * Draws the built-in panels and icons in code and registers them by id with SpriteRegistry.
 * RegisterBuiltinSprites hands over the panel styles first, then the icons, which are functions
 * that paint on a SpriteCanvas. Coordinates have y up and span 100 by 100 units, except for the
 * bill and the gauge. Painting goes from back to front: a drop shadow where there is one, dark
 * ink, coloured fill, details. Several icons keep their silhouette in a lambda, drawn enlarged in
 * ink and then at its own size in colour.
 */
#include "app/render/builtin_sprites.h"

#include <cmath>

#include "engine/render/sprite_registry.h"

namespace hb::gfx {
namespace {

using glm::vec2;

constexpr float kPi = 3.14159265f;

// Splits 0xRRGGBB into its bytes: 0xf5a623 gives 245, 166, 35. Opacity is a separate argument.
Color Hex(int rgb, float alpha = 1.0f) {
    return Color::FromBytes((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255).WithAlpha(alpha);
}

// Icons share one look: a dark outline around every shape and a soft drop shadow, so they
// read on any background.
const Color kInk = Hex(0x2b2340);
const Color kDrop = Hex(0x1a1030, 0.28f);

// An id that is already registered is kept, so repeated calls change nothing and a sprite
// registered earlier under the same id wins.
void Panel(const char* id, const PanelStyle& style) {
    if (!SpriteRegistry::Find(id)) SpriteRegistry::RegisterPanel(id, style);
}

void Painted(const char* id, SpritePainter painter, glm::ivec2 pixels = {160, 160},
             vec2 units = {100, 100}) {
    if (!SpriteRegistry::Find(id))
        SpriteRegistry::RegisterPainted(id, std::move(painter), pixels, units);
}

void RegisterPanels() {
    PanelStyle panel;
    panel.cornerRadius = 40.0f;
    panel.gradient = 0.04f;
    panel.shadowBlur = 16.0f;
    panel.shadowOffset = {0.0f, -10.0f};
    panel.shadowAlpha = 0.20f;
    Panel("panel", panel);

    PanelStyle lip;
    lip.cornerRadius = 34.0f;
    lip.gradient = 0.08f;
    lip.lip = 14.0f;
    lip.lipShade = 0.68f;
    lip.gloss = 0.22f;
    lip.shadowBlur = 10.0f;
    lip.shadowOffset = {0.0f, -8.0f};
    lip.shadowAlpha = 0.22f;
    Panel("panel_lip", lip);

    PanelStyle pill;
    pill.pill = true;
    pill.gradient = 0.06f;
    Panel("pill", pill);

    PanelStyle shade;
    shade.cornerRadius = 0.0f;
    shade.gradient = 0.0f;
    Panel("shade", shade);
}

// The ink disc has radius 46 and the fill 42, which leaves a rim of 4. The shadow is centred 4
// lower and reaches down to y 2, past the ink's lowest point at 4.
void Coin(SpriteCanvas& c) {
    c.Circle({50, 46}, 44, kDrop, 4);
    c.Circle({50, 50}, 46, kInk);
    c.Circle({50, 50}, 42, Paint(Hex(0xffe066), Hex(0xf5a623)));
    c.Ring({50, 50}, 31, 4, Hex(0xd98c10));
    c.Circle({50, 50}, 28, Paint(Hex(0xffd23f), Hex(0xffb020)));
    c.Star({50, 50}, 19, 8, 5, Hex(0xfff3b0));
    c.Circle({36, 70}, 7, Hex(0xffffff, 0.55f), 3);
}

void Bill(SpriteCanvas& c) {
    c.RoundedRect({80, 46}, {74, 44}, 12, kDrop, 4);
    c.RoundedRect({80, 50}, {76, 46}, 12, kInk);
    c.RoundedRect({80, 50}, {72, 42}, 9, Paint(Hex(0x8ee07a), Hex(0x4cb648)));
    c.RoundedRect({80, 50}, {62, 32}, 6, Hex(0x3e9a3e, 0.0f));
    c.Ring({80, 50}, 20, 4, Hex(0x2f8a3a));
    c.Circle({80, 50}, 15, Hex(0xc8f5b4));
    c.Polyline({{74, 42}, {86, 42}, {86, 50}, {74, 50}, {74, 58}, {86, 58}}, 4, Hex(0x2f8a3a));
    for (float x : {26.0f, 134.0f}) c.Circle({x, 50}, 7, Hex(0x2f8a3a, 0.8f));
}

// All ink strokes come before the gold ones, so no outline cuts through the key where ring, shaft
// and teeth meet. Shaft widths of 17 and 10 leave 3.5 of ink on either side.
void Key(SpriteCanvas& c) {
    const Paint gold(Hex(0xffe066), Hex(0xf0a020));
    c.Ring({32, 62}, 18, 17, kInk);
    c.Line({44, 52}, {84, 16}, 17, kInk);
    c.Line({70, 30}, {82, 42}, 15, kInk);
    c.Line({60, 38}, {70, 48}, 15, kInk);
    c.Ring({32, 62}, 18, 10, gold);
    c.Line({44, 52}, {84, 16}, 10, gold);
    c.Line({70, 30}, {80, 40}, 8, gold);
    c.Line({60, 38}, {68, 46}, 8, gold);
    c.Circle({26, 70}, 4, Hex(0xffffff, 0.6f), 2);
}

void Chest(SpriteCanvas& c) {
    c.RoundedRect({50, 30}, {44, 26}, 8, kDrop, 4);
    c.RoundedRect({50, 34}, {46, 28}, 8, kInk);
    c.RoundedRect({50, 34}, {42, 24}, 6, Paint(Hex(0xc0793a), Hex(0x8a4a22)));
    // The second argument is a half extent: the lid's ink reaches from y 52 to 84 and overlaps the
    // body, while its fill starts at 57, so a dark seam of 5 separates the two.
    c.RoundedRect({50, 68}, {46, 16}, 14, kInk);
    c.RoundedRect({50, 69}, {42, 12}, 11, Paint(Hex(0xd8904a), Hex(0xa85c2c)));
    for (float x : {20.0f, 80.0f}) c.RoundedRect({x, 48}, {5, 36}, 2, Hex(0xf5c242));
    c.RoundedRect({50, 52}, {10, 12}, 3, kInk);
    c.RoundedRect({50, 52}, {7, 9}, 2, Paint(Hex(0xffe27a), Hex(0xf0a020)));
    c.Circle({50, 53}, 2.5f, kInk);
}

void Check(SpriteCanvas& c) {
    c.Polyline({{18, 50}, {40, 26}, {84, 76}}, 24, kDrop, 3);
    c.Polyline({{18, 54}, {40, 32}, {84, 80}}, 24, kInk);
    c.Polyline({{18, 54}, {40, 32}, {84, 80}}, 14, Paint(Hex(0x8df06a), Hex(0x3cbf3c)));
}

void Cross(SpriteCanvas& c) {
    // Both strokes are drawn in ink before either is drawn in red; finishing one stroke at a time
    // would run the second's outline across the first. The width is chosen by comparing colours,
    // so the fill's top colour must differ from kInk.
    for (const Paint& p : {Paint(kInk), Paint(Hex(0xff6b6b), Hex(0xe03131))}) {
        float w = p.top == kInk ? 24.0f : 14.0f;
        c.Line({22, 22}, {78, 78}, w, p);
        c.Line({22, 78}, {78, 22}, w, p);
    }
}

void StarIcon(SpriteCanvas& c) {
    c.Star({50, 46}, 46, 21, 5, kDrop, 3);
    c.Star({50, 50}, 48, 23, 5, kInk);
    c.Star({50, 50}, 41, 19, 5, Paint(Hex(0xffe45c), Hex(0xffa21a)));
    c.Circle({40, 62}, 6, Hex(0xffffff, 0.5f), 3);
}

void Hand(SpriteCanvas& c) {
    // A gloved hand pointing up with the index finger, as tutorials show a tap.
    const Paint glove(Hex(0xffffff), Hex(0xe4e6f0));
    // A line's width spreads to both sides, so grow adds half of itself to each edge; the palm
    // takes grow * 0.5 because its size is a half extent. With 7, the rim is 3.5 wide.
    auto shape = [&](const Paint& p, float grow) {
        c.Line({46, 88}, {46, 48}, 16 + grow, p);                              // index finger
        c.RoundedRect({54, 32}, {22 + grow * 0.5f, 22 + grow * 0.5f}, 12, p);  // palm
        c.Line({32, 44}, {22, 58}, 13 + grow, p);                              // thumb
        c.Line({60, 48}, {62, 56}, 14 + grow, p);                              // curled fingers
        c.Line({72, 44}, {74, 52}, 13 + grow, p);
    };
    shape(kDrop, 6);
    shape(kInk, 7);
    shape(glove, 0);
    c.Line({40, 16}, {68, 16}, 6, Hex(0xb8bcd0));
}

// Sharp corners have to move further than straight edges for the outline to keep its width along
// the slanted sides: with grow 4 the shaft's edge goes from 38 to 34, but the tip from 90 to 95.6.
void Arrow(SpriteCanvas& c) {
    auto shape = [&](const Paint& p, float grow) {
        c.Polygon({{12 - grow, 38 - grow},
                   {52, 38 - grow},
                   {52, 16 - grow * 1.6f},
                   {90 + grow * 1.4f, 50},
                   {52, 84 + grow * 1.6f},
                   {52, 62 + grow},
                   {12 - grow, 62 + grow}},
                  p);
    };
    shape(kInk, 4);
    shape(Paint(Hex(0xffffff), Hex(0xdfe3ee)), 0);
}

void Lock(SpriteCanvas& c) {
    c.Ring({50, 62}, 20, 16, kInk);
    c.Ring({50, 62}, 20, 9, Paint(Hex(0xe0e4ee), Hex(0x9aa0b4)));
    c.RoundedRect({50, 34}, {32, 26}, 9, kInk);
    c.RoundedRect({50, 34}, {28, 22}, 7, Paint(Hex(0xffd84a), Hex(0xf09a18)));
    c.Circle({50, 38}, 6, kInk);
    c.Line({50, 36}, {50, 24}, 6, kInk);
}

void Play(SpriteCanvas& c) {
    c.RoundedRect({50, 46}, {44, 34}, 14, kDrop, 4);
    c.RoundedRect({50, 50}, {46, 36}, 15, kInk);
    c.RoundedRect({50, 50}, {42, 32}, 12, Paint(Hex(0xff7a8a), Hex(0xe8365a)));
    c.Polygon({{40, 32}, {40, 68}, {68, 50}}, Hex(0xffffff));
}

void Gauge(SpriteCanvas& c) {
    // Five bands across a half ring: red, yellow, green in the middle, yellow, red.
    const vec2 center(100, 12);
    const float outer = 94, inner = 56;
    const Color colours[5] = {Hex(0xff4d4d), Hex(0xffd43b), Hex(0x51cf66), Hex(0xffd43b),
                              Hex(0xff4d4d)};
    const float spans[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    // Builds a function that is negative inside a band and positive outside. The inner lambda
    // copies its values, since from, to and grow end with this call.
    auto band = [&](float from, float to, float grow) {
        return [=](vec2 p) {
            vec2 d = p - center;
            float r = glm::length(d);
            float radial = std::max(r - outer - grow, inner - grow - r);
            float a = std::atan2(d.y, -d.x) / kPi;  // 0 on the left, 1 on the right
            // A share of the half turn times r * pi is an arc length, so both terms are in canvas
            // units and can be compared. Straight above the centre at r 75, a is 0.5: for the band
            // from 0.4 to 0.6 this gives -23.6 and radial is -19, so the point is inside.
            float angular = std::max(from - a, a - to) * r * kPi;
            return std::max(radial, angular);
        };
    };
    c.Shape(band(0.0f, 1.0f, 4.0f), {0, 0}, {200, 110}, kInk);
    for (int i = 0; i < 5; ++i) {
        c.Shape(band(spans[i], spans[i + 1], 0.0f), {0, 0}, {200, 110},
                Paint(colours[i], colours[i] * 0.85f));
    }
}

void Skull(SpriteCanvas& c) {
    auto shape = [&](const Paint& p, float g) {
        c.Circle({50, 56}, 36 + g, p);
        c.RoundedRect({50, 24}, {20 + g, 16 + g}, 6, p);
    };
    shape(kInk, 4);
    shape(Paint(Hex(0xffffff), Hex(0xd8dae6)), 0);
    c.Circle({36, 54}, 10, kInk);
    c.Circle({64, 54}, 10, kInk);
    c.Polygon({{50, 44}, {44, 34}, {56, 34}}, kInk);
    for (float x : {42.0f, 50.0f, 58.0f}) c.Line({x, 22}, {x, 14}, 3, kInk);
}

void Crown(SpriteCanvas& c) {
    auto shape = [&](const Paint& p, float g) {
        c.Polygon({{12 - g, 22 - g},
                   {88 + g, 22 - g},
                   {92 + g, 76 + g},
                   {70, 52},
                   {50, 84 + g},
                   {30, 52},
                   {8 - g, 76 + g}},
                  p);
    };
    shape(kInk, 4);
    shape(Paint(Hex(0xffe45c), Hex(0xf59f00)), 0);
    c.RoundedRect({50, 26}, {38, 5}, 2, Hex(0xe67700));
    c.Circle({50, 40}, 6, Hex(0xff4d6d));
    c.Circle({28, 38}, 4, Hex(0x4dabf7));
    c.Circle({72, 38}, 4, Hex(0x4dabf7));
    for (vec2 tip : {vec2(8, 78), vec2(50, 86), vec2(92, 78)})
        c.Circle(tip, 6, kInk), c.Circle(tip, 3.5f, Hex(0xfff3bf));
}

void Cup(SpriteCanvas& c) {
    const Paint gold(Hex(0xffe066), Hex(0xf08c00));
    auto shape = [&](const Paint& p, float g) {
        c.Ring({22, 68}, 12, 7 + g, p);
        c.Ring({78, 68}, 12, 7 + g, p);
        // The bounds must hold the enlarged bowl: with g 4 it spans 14 to 86 across and 36 to 92
        // upwards.
        c.Shape(
            [g](vec2 q) {
                // The bowl: the lower half of a wide ellipse under a flat rim.
                vec2 d = (q - vec2(50, 86)) / vec2(32 + g, 46 + g);
                // The ellipse term is zero on the edge and scaled by 32 to come near canvas units;
                // the second term cuts off what lies above the rim. At (50, 92) with g 0 the first
                // is about -28 but the second is 4, so the point is outside.
                return std::max((glm::length(d) - 1.0f) * 32.0f, q.y - 88 - g);
            },
            {10, 30}, {90, 92}, p);
        c.RoundedRect({50, 34}, {6 + g, 10 + g}, 2, p);
        c.RoundedRect({50, 18}, {22 + g, 7 + g}, 4, p);
    };
    shape(kInk, 4);
    shape(gold, 0);
    c.Star({50, 66}, 11, 5, 5, Hex(0xfff3bf));
    c.Line({34, 80}, {38, 58}, 4, Hex(0xffffff, 0.5f));
}

void RegisterIcons() {
    Painted("circle", [](SpriteCanvas& c) { c.Circle({50, 50}, 49, Color::white); }, {256, 256});
    Painted("ring", [](SpriteCanvas& c) { c.Ring({50, 50}, 43, 10, Color::white); }, {256, 256});
    Painted("coin", Coin);
    Painted("bill", Bill, {256, 160}, {160, 100});
    Painted("key", Key);
    Painted("chest", Chest);
    Painted("checkmark", Check);
    Painted("cross", Cross);
    Painted("star", StarIcon);
    Painted("hand", Hand);
    Painted("arrow", Arrow);
    Painted("lock", Lock);
    Painted("play", Play);
    Painted("gauge", Gauge, {400, 220}, {200, 110});
    Painted("skull", Skull);
    Painted("crown", Crown);
    Painted("cup", Cup);
}

}  // namespace

void RegisterBuiltinSprites() {
    RegisterPanels();
    RegisterIcons();
}

}  // namespace hb::gfx
