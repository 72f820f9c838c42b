#pragma once

#include <string>

#include "engine/render/color.h"

namespace hb {

// How a surface looks: a plain value copied into renderer slots, so changing one
// renderer's material never changes another's. Shared looks (the red, green and grey
// bodies) are kept as named values and assigned where needed.
struct Material {
    std::string name;
    Color color = Color::white;     // multiplied with the texture and vertex colours
    Color emission = Color::black;  // added after lighting; black is none
    bool unlit = false;             // drawn at full colour, ignoring lights and ambient
    std::string texture;            // texture or sprite id; empty for none
    // Adds its light to what lies behind (glows, sparks) instead of covering it; such
    // surfaces are drawn with the transparent ones.
    bool additive = false;

    // Blended rather than opaque when the colour is not fully opaque.
    bool transparent() const { return color.a < 1.0f || additive; }

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace hb
