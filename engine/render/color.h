#pragma once

#include <algorithm>
#include <cstdint>

#include <glm/vec4.hpp>

namespace hb {

// A linear RGBA colour with components in 0..1 (values above 1 are allowed for emission).
// Plain value; the named constants follow the usual engine palette.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red_, float green_, float blue_, float alpha_ = 1.0f)
        : r(red_), g(green_), b(blue_), a(alpha_) {}

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color grey;
    static const Color gray;
    static const Color clear;

    // From 8-bit channels, as colour pickers and theme tables write them.
    static constexpr Color FromBytes(int red8, int green8, int blue8, int alpha8 = 255) {
        return {static_cast<float>(red8) / 255.0f, static_cast<float>(green8) / 255.0f,
                static_cast<float>(blue8) / 255.0f, static_cast<float>(alpha8) / 255.0f};
    }
    // Component-wise interpolation; t is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) {
        return {x.r * s, x.g * s, x.b * s, x.a * s};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// An RGBA colour with 8 bits per channel, as theme tables store them.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    static constexpr Color32 FromColor(const Color& c) {
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::gray = Color::grey;
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace hb
