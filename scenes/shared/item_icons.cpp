/*
 * Paints the shop's item icons as vector shapes on rounded tiles and files each one in the sprite
 * registry under a string id. RegisterItemIcons walks the four item slots and their item counts,
 * picks the slot's painter and hands it to Register, which wraps it so that the tile is laid down
 * first and the item goes on top. The painters share one coordinate space, centred on (50, 50)
 * with y pointing up, and build on a few helpers that put a dark outline under a shaded fill.
 * Later calls paint over earlier ones, so the order of the draw calls matters throughout.
 */
#include "scenes/shared/item_icons.h"

#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/sprite_registry.h"
#include "match/game_manager.h"
#include "record/user_data.h"
#include "scenes/content/skin_looks.h"
#include "scenes/shared/fighter_body.h"

namespace hb {

namespace {

constexpr Color kOutline = Color::FromBytes(43, 35, 64);
constexpr Color kGrip = Color::FromBytes(92, 58, 36);
constexpr Color kTileTop = Color::FromBytes(255, 250, 240);
constexpr Color kTileBottom = Color::FromBytes(222, 214, 236);

// Scales the colour channels only; alpha is kept, so a darkened fill stays as opaque as its
// source.
Color Darker(Color c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}

void Tile(SpriteCanvas& c, Color top = kTileTop, Color bottom = kTileBottom) {
    // The shadow goes first, slightly smaller and 3 units lower: it reaches down to y = 2 while
    // the tile ends at y = 4, so it peeks out only below.
    c.RoundedRect({50, 47}, {45, 45}, 16, Color(0, 0, 0, 0.25f), 4);
    c.RoundedRect({50, 50}, {46, 46}, 16, Paint(top, bottom));
}

// A stroke with a dark edge, so thin parts read on the light tile.
void Bar(SpriteCanvas& c, glm::vec2 a, glm::vec2 b, float width, Color color) {
    // Five units wider than the stroke leaves 2.5 of dark on either side, the same edge that Blob
    // and Block add around their shapes.
    c.Line(a, b, width + 5, kOutline);
    c.Line(a, b, width, Paint(color, Darker(color, 0.8f)));
}

void Blob(SpriteCanvas& c, glm::vec2 at, float r, Color color) {
    c.Circle(at, r + 2.5f, kOutline);
    c.Circle(at, r, Paint(color, Darker(color, 0.78f)));
    // The highlight scales with the radius and sits up and to the left: for r = 30 at (50, 50) it
    // is centred on (39.5, 60.5) with radius 9.
    c.Circle(at + glm::vec2(-r * 0.35f, r * 0.35f), r * 0.3f, Color(1, 1, 1, 0.45f), 2);
}

void Block(SpriteCanvas& c, glm::vec2 at, glm::vec2 half, float radius, Color color) {
    // The corner radius grows with the half size, which keeps the edge equally thick around the
    // corners.
    c.RoundedRect(at, half + glm::vec2(2.5f), radius + 2.5f, kOutline);
    c.RoundedRect(at, half, radius, Paint(color, Darker(color, 0.78f)));
}

// Weapons lie on the diagonal, grip bottom-left.
void Weapon(SpriteCanvas& c, int index) {
    const Color metal = ItemColor(index, kWeaponMetalShift);
    const Color accent = ItemColor(index, kWeaponAccentShift);
    const glm::vec2 grip{24, 24}, dir = glm::normalize(glm::vec2(1, 1));
    const glm::vec2 side{-dir.y, dir.x};
    // Maps weapon coordinates to the tile: along runs from the grip to the tip, across points up
    // and to the left. The spear's tip at(74, 0) lands near (76, 76); a longer weapon must still
    // end inside the tile's edge at 96.
    auto at = [&](float along, float across = 0) { return grip + along * dir + across * side; };
    // The shape repeats every five items while the colours come from the full index: item 7 is a
    // hammer like item 2.
    switch (index % 5) {
        case 0:  // sword
            Bar(c, at(0), at(12), 8, kGrip);
            Bar(c, at(12, -12), at(12, 12), 7, accent);
            c.Polygon({at(14, -6) + 0.0f, at(62, -4), at(70, 0), at(62, 4), at(14, 6)}, kOutline,
                      0);
            c.Polygon({at(15, -4), at(61, -2.5f), at(67, 0), at(61, 2.5f), at(15, 4)},
                      Paint(metal, Darker(metal, 0.8f)));
            break;
        case 1:  // axe
            Bar(c, at(-4), at(64), 7, kGrip);
            // Block can't rotate, so the head stays upright beside the slanted haft, centred near
            // (53, 68).
            Block(c, at(52, 11), {9, 12}, 5, metal);
            break;
        case 2:  // hammer
            Bar(c, at(-4), at(56), 7, kGrip);
            Block(c, at(58), {16, 10}, 3, metal);
            break;
        case 3:  // mace
            Bar(c, at(-4), at(48), 7, accent);
            Blob(c, at(56), 13, metal);
            break;
        default:  // spear
            Bar(c, at(-8), at(56), 6, kGrip);
            c.Polygon({at(54, -7), at(74, 0), at(54, 7)}, kOutline);
            c.Polygon({at(56, -4.5f), at(70, 0), at(56, 4.5f)}, Paint(metal, Darker(metal, 0.8f)));
            break;
    }
}

void Shield(SpriteCanvas& c, int index) {
    const Color face = ItemColor(index, kShieldFaceShift);
    const Color rim = ItemColor(index, kShieldRimShift);
    // Four shapes here, not five as for weapons and hats, so item 6 is a kite.
    switch (index % 4) {
        case 0:  // round
            Blob(c, {50, 50}, 30, face);
            c.Ring({50, 50}, 27, 5, rim);
            Blob(c, {50, 50}, 8, rim);
            break;
        case 1:  // square
            Block(c, {50, 50}, {28, 28}, 6, face);
            c.RoundedRect({50, 50}, {28, 6}, 2, rim);
            break;
        case 2:  // kite
            c.Polygon({{50, 86}, {82, 50}, {50, 14}, {18, 50}}, kOutline);
            c.Polygon({{50, 81}, {77, 50}, {50, 19}, {23, 50}}, Paint(face, Darker(face, 0.78f)));
            Blob(c, {50, 50}, 7, rim);
            break;
        default:  // tower
            Block(c, {50, 50}, {22, 34}, 5, face);
            c.RoundedRect({50, 52}, {5, 26}, 2, rim);
            break;
    }
}

void Hat(SpriteCanvas& c, int index) {
    const Color main = ItemColor(index, kHatMainShift);
    const Color trim = ItemColor(index, kHatTrimShift);
    switch (index % 5) {
        case 0:  // cap
            c.Shape(
                [](glm::vec2 p) {
                    // Negative inside the shape: the larger of the distance to a circle and to the
                    // line y = 40 keeps only the half disc above that line. The two corners passed
                    // after it must enclose the result, here x 18 to 74 and y 40 to 68.
                    return std::max(glm::length(p - glm::vec2(46, 40)) - 28, 40.0f - p.y);
                },
                {14, 36}, {78, 72}, kOutline);
            c.Shape(
                [](glm::vec2 p) {
                    // A radius 3 smaller and a base 2.5 higher let the dark shape beneath show as
                    // the outline, the flat bottom included.
                    return std::max(glm::length(p - glm::vec2(46, 40)) - 25, 42.5f - p.y);
                },
                {18, 38}, {74, 70}, Paint(main, Darker(main, 0.8f)));
            Block(c, {68, 38}, {18, 4}, 4, trim);
            break;
        case 1:  // top hat
            // The brim comes before the tall part, which then covers the middle of the brim's
            // upper edge; the band goes over both.
            Block(c, {50, 30}, {34, 5}, 5, main);
            Block(c, {50, 56}, {20, 24}, 4, main);
            c.RoundedRect({50, 40}, {20, 5}, 1, trim);
            break;
        case 2:  // crown
            c.Polygon({{20, 28}, {80, 28}, {84, 72}, {67, 52}, {50, 78}, {33, 52}, {16, 72}},
                      kOutline);
            c.Polygon({{24, 31}, {76, 31}, {79, 64}, {67, 47}, {50, 71}, {33, 47}, {21, 64}},
                      Paint(main, Darker(main, 0.8f)));
            Blob(c, {50, 40}, 5, trim);
            break;
        case 3:  // helmet
            c.Shape(
                [](glm::vec2 p) {
                    return std::max(glm::length(p - glm::vec2(50, 34)) - 30, 34.0f - p.y);
                },
                {18, 32}, {82, 66}, kOutline);
            c.Shape(
                [](glm::vec2 p) {
                    return std::max(glm::length(p - glm::vec2(50, 34)) - 27, 36.5f - p.y);
                },
                {22, 34}, {78, 63}, Paint(main, Darker(main, 0.8f)));
            c.RoundedRect({50, 66}, {4, 10}, 3, trim);
            break;
        default:  // wizard's cone
            c.Polygon({{18, 24}, {82, 24}, {56, 86}}, kOutline);
            c.Polygon({{23, 27}, {77, 27}, {55, 79}}, Paint(main, Darker(main, 0.8f)));
            c.RoundedRect({50, 30}, {30, 5}, 4, trim);
            c.Star({56, 56}, 7, 3, 5, Color::FromBytes(255, 236, 150));
            break;
    }
}

// Head and shoulders in the skin's colours; the plain skin wears the player's red.
void Skin(SpriteCanvas& c, int index) {
    // Red stays in place both for skin 0 and when no look mesh is found for the index.
    Color head = GameManager::SideColor(ColorCode::kRed), torso = head, arms = head;
    if (index != 0) {
        if (const MeshData* look = SkinLookMesh(index)) {
            // The parts are picked by position in the look's colour list, so a look needs at least
            // four entries in this order: torso at 1, head at 2, arms at 3.
            head = look->colors[2];
            torso = look->colors[1];
            arms = look->colors[3];
        }
    }
    // Back to front: the torso hides the middle of the wide arm block, leaving a shoulder on each
    // side, and the head overlaps both.
    Block(c, {50, 18}, {34, 14}, 12, arms);
    Block(c, {50, 20}, {20, 16}, 8, torso);
    Blob(c, {50, 58}, 22, head);
    c.Circle({42, 60}, 3.5f, kOutline);
    c.Circle({58, 60}, 3.5f, kOutline);
}

void NoItem(SpriteCanvas& c) {
    const Color red = Color::FromBytes(226, 72, 82);
    c.Ring({50, 50}, 24, 8, red);
    // Both ends lie about 24 units from the centre, on the ring's own radius, so the slash meets
    // the ring.
    c.Line({33, 33}, {67, 67}, 8, red);
}

void Locked(SpriteCanvas& c) {
    const Color steel = Color::FromBytes(150, 144, 176);
    c.Ring({50, 56}, 13, 7, steel);
    // The body reaches up to y = 56, the ring's centre, and so hides its lower half; what remains
    // is the shackle.
    c.RoundedRect({50, 40}, {20, 16}, 5, Paint(steel, Darker(steel, 0.8f)));
    c.Circle({50, 43}, 4, Darker(steel, 0.55f));
    c.RoundedRect({50, 36}, {2, 5}, 1, Darker(steel, 0.55f));
}

void Register(const std::string& id, SpritePainter paint, bool dim = false) {
    // An id that is already registered keeps its sprite, so registering the icons again changes
    // nothing.
    if (SpriteRegistry::Find(id)) return;
    SpriteRegistry::RegisterPainted(id,
                                    [paint = std::move(paint), dim](SpriteCanvas& c) {
                                        if (dim) {
                                            Tile(c, Color::FromBytes(110, 100, 140),
                                                 Color::FromBytes(84, 74, 112));
                                        } else {
                                            Tile(c);
                                        }
                                        paint(c);
                                    },
                                    {192, 192});
}

}  // namespace

std::string ItemIconId(int slot, int item) {
    static constexpr const char* kPrefix[] = {"icon_weapon_", "icon_shield_", "icon_hat_",
                                              "icon_skin_"};
    // The mask keeps the index within the four prefixes, so slot 4 wraps round to weapons. Slot 2
    // with item 5 gives "icon_hat_5".
    return kPrefix[slot & 3] + std::to_string(item);
}

void RegisterItemIcons() {
    using Painter = void (*)(SpriteCanvas&, int);
    // Same slot order as the prefixes in ItemIconId and the counts in UserData; a change to one
    // must be made in all three, or items get another slot's picture.
    constexpr Painter kPainters[] = {Weapon, Shield, Hat, Skin};
    for (int slot = 0; slot < 4; ++slot) {
        for (int i = 0; i < UserData::itemCounts[static_cast<size_t>(slot)]; ++i) {
            const Painter paint = kPainters[slot];
            // Painter and index are captured by value, so each icon keeps its own pair after the
            // loop has moved on.
            Register(ItemIconId(slot, i), [paint, i](SpriteCanvas& c) { paint(c, i); });
        }
    }
    Register(kNoItemIcon, NoItem);
    Register(kLockedIcon, Locked, true);
}

}  // namespace hb
