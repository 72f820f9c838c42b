#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/sprite_canvas.h"

namespace hb {

// A panel drawn analytically by the UI shader: crisp at any size and any corner radius, so
// one style serves every panel, bar and button whatever its rect (what a sliced sprite does
// in other engines). Lengths are canvas units (the 1080 x 1920 reference layout); the
// element's colour tints the face, its border and its lip.
struct PanelStyle {
    float cornerRadius = 36.0f;
    bool pill = false;  // corner radius of half the shorter side
    // The face runs from colour x (1 + gradient) at the top to colour x (1 - gradient) at
    // the bottom.
    float gradient = 0.06f;
    // A darker band of this height under the face, which makes a button look pressable.
    float lip = 0.0f;
    float lipShade = 0.72f;  // lip colour = face colour x lipShade
    float borderWidth = 0.0f;
    Color borderColor{1.0f, 1.0f, 1.0f, 0.9f};  // multiplied by the element's alpha
    // A soft highlight over the top part of the face (0 for none).
    float gloss = 0.0f;
    // A soft drop shadow under the whole panel (blur 0 for none).
    float shadowBlur = 0.0f;
    glm::vec2 shadowOffset{0.0f, -10.0f};
    float shadowAlpha = 0.22f;
};

// Draws a sprite on a canvas of its design size.
using SpritePainter = std::function<void(SpriteCanvas&)>;

// One named sprite: either an analytic panel style or a painted image.
struct SpriteDef {
    enum class Kind { Panel, Painted };
    Kind kind = Kind::Panel;
    PanelStyle panel;
    SpritePainter painter;
    glm::ivec2 pixels{128, 128};  // rasterised size in the atlas
    glm::vec2 units{100.0f, 100.0f};
    uint64_t revision = 0;  // rises when the id is registered again

    float aspect() const { return units.y > 0 ? units.x / units.y : 1.0f; }
};

// Sprites by the ids the UI names ("panel", "coin", ...), the same on every platform: game
// code registers its own (flags, icons) without touching the renderer, which paints them
// into its atlas the first time they are drawn. Content adds one with a small drawing
// function:
//
//   SpriteRegistry::RegisterPainted("gem", [](SpriteCanvas& c) {
//       c.Polygon({{50, 95}, {95, 60}, {50, 5}, {5, 60}}, Paint(Color::FromBytes(90, 200, 255)));
//   });
//
// The renderer adds the built-in ids (panels, coins, icons ...) when it starts, leaving any
// id already registered alone. Unknown ids draw as the fallback, a plain rounded rectangle,
// with one warning per id. Main thread only. Entries are never removed, so pointers stay
// valid; registering an id again raises its revision so the renderer repaints it.
class SpriteRegistry {
public:
    static void RegisterPanel(std::string id, const PanelStyle& style);
    static void RegisterPainted(std::string id, SpritePainter painter,
                                glm::ivec2 pixels = {128, 128}, glm::vec2 units = {100, 100});
    // Null for an unknown id.
    static const SpriteDef* Find(std::string_view id);
    // Find, else the fallback (warning once for the id).
    static const SpriteDef& Resolve(std::string_view id);
    static const SpriteDef& Fallback();
};

}  // namespace hb
