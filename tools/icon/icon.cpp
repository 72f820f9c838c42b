/*
 * Draws one picture from the constants below in two forms. Render evaluates Sample at a grid of
 * points inside each pixel and averages them, while Svg writes the same shapes as vector elements.
 * WriteAll runs both and stores the results, collecting failures as text. The stacking order of
 * tile, ball and shine is spelled out in both Sample and Svg, so a change of shape or order has to
 * be made in both places; a change of constant reaches both by itself.
 */
#include "tools/icon/icon.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace hb::icon {
namespace {

struct Colour {
    float r, g, b, a;
};

// The picture in unit coordinates (y down), shared by the raster and the SVG.
constexpr Colour kTile{0.11f, 0.14f, 0.25f, 1.0f};
constexpr Colour kRed{0.91f, 0.25f, 0.23f, 1.0f};
constexpr Colour kGreen{0.24f, 0.77f, 0.42f, 1.0f};
constexpr Colour kShine{1.0f, 1.0f, 1.0f, 0.55f};
constexpr float kTileInset = 0.03f;
constexpr float kTileCorner = 0.2f;
constexpr float kBallX = 0.5f, kBallY = 0.5f, kBallRadius = 0.34f;
constexpr float kShineX = 0.39f, kShineY = 0.37f, kShineRadius = 0.07f;
constexpr int kSamples = 4;  // per side of a pixel

// Measures how far the point lies outside the inner square from 0.23 to 0.77, then compares that
// with the corner radius. At (0.05, 0.5) only dx is non-zero, 0.18, and 0.0324 is within 0.04, so
// it is inside. At (0.05, 0.05) both are 0.18 and the sum 0.0648 falls outside the rounded corner.
bool InTile(float x, float y) {
    const float lo = kTileInset + kTileCorner, hi = 1.0f - kTileInset - kTileCorner;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return dx * dx + dy * dy <= kTileCorner * kTileCorner;
}

bool InCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Colours here are not premultiplied, so each channel is weighted by its alpha and divided by the
// combined alpha. The shine over red gives red 1.0 * 0.55 + 0.91 * 0.45 = 0.9595. Two fully
// transparent inputs return early, since the division would be by zero.
Colour Over(Colour below, Colour above) {
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto mix = [&](float b, float t) { return (t * above.a + b * below.a * (1.0f - above.a)) / a; };
    return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

Colour Sample(float x, float y) {
    Colour c{0, 0, 0, 0};
    if (InTile(x, y)) c = kTile;
    // The ball is opaque, so it replaces the tile colour instead of blending. With y pointing
    // down, x + y below 1 is the upper left half, which is red; points exactly on the diagonal are
    // green.
    if (InCircle(x, y, kBallX, kBallY, kBallRadius)) c = (x + y < kBallX + kBallY) ? kRed : kGreen;
    if (InCircle(x, y, kShineX, kShineY, kShineRadius)) c = Over(c, kShine);
    return c;
}

// Clamping comes before the cast so a value slightly past 1 cannot wrap round to a dark byte.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Alpha is left out of the text, so a translucent colour needs its own opacity attribute. The
// tile's 0.11, 0.14, 0.25 become bytes 28, 36, 64 and so "#1c2440".
std::string Hex(Colour c) {
    constexpr const char* kDigits = "0123456789abcdef";
    std::string text = "#";
    for (float v : {c.r, c.g, c.b}) {
        const uint8_t b = Byte(v);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string Num(float v) {
    // Three decimals of a 512 unit box are far below a pixel at any size the icon is shown.
    std::string text = std::to_string(std::lround(v * 512000.0f) / 1000.0);
    // Stripping zeros stops at the decimal point, so those of the whole part survive: 0.5 becomes
    // "256.000000", then "256.", then "256".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// Expects size to be positive. The result is tightly packed, four bytes per pixel, with straight
// alpha.
std::vector<uint8_t> Render(int size) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4, 0);
    // The distance between samples. At size 16 it is 1/64, and the half added below puts the first
    // sample in the middle of its cell, at 0.5/64.
    const float step = 1.0f / (static_cast<float>(size) * kSamples);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Premultiplied sums, so that edge samples of no colour do not darken the rim.
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = Sample((px * kSamples + sx + 0.5f) * step,
                                            (py * kSamples + sy + 0.5f) * step);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* out = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            // A pixel that no shape touches keeps its zeros, and the division is skipped.
            if (a > 0) {
                // Dividing by the summed alpha restores the full colour: with 8 of 16 samples on
                // the tile, red is 0.88 / 8 = 0.11, and only the alpha byte drops to one half.
                out[0] = Byte(r / a);
                out[1] = Byte(g / a);
                out[2] = Byte(b / a);
            }
            out[3] = Byte(a / (kSamples * kSamples));
        }
    }
    return pixels;
}

std::string Svg() {
    const float side = 1.0f - 2.0f * kTileInset;
    // The ball's two halves meet on the diagonal from its upper right to its lower left.
    const float d = kBallRadius * std::sqrt(0.5f);
    // Both ends lie on the circle at 45 degrees, so this one is "379.093 132.907".
    const std::string ur = Num(kBallX + d) + " " + Num(kBallY - d);
    const std::string ll = Num(kBallX - d) + " " + Num(kBallY + d);
    const std::string r = Num(kBallRadius);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" "
        "viewBox=\"0 0 512 512\">\n";
    svg += "  <rect x=\"" + Num(kTileInset) + "\" y=\"" + Num(kTileInset) + "\" width=\"" +
           Num(side) + "\" height=\"" + Num(side) + "\" rx=\"" + Num(kTileCorner) + "\" fill=\"" +
           Hex(kTile) + "\"/>\n";
    // Both halves run from the upper right to the lower left end; only the sweep flag differs.
    // With 0 the arc goes round the upper left, with 1 round the lower right, matching the colour
    // test in Sample.
    svg += "  <path d=\"M " + ur + " A " + r + " " + r + " 0 0 0 " + ll + " Z\" fill=\"" +
           Hex(kRed) + "\"/>\n";
    svg += "  <path d=\"M " + ur + " A " + r + " " + r + " 0 0 1 " + ll + " Z\" fill=\"" +
           Hex(kGreen) + "\"/>\n";
    svg += "  <circle cx=\"" + Num(kShineX) + "\" cy=\"" + Num(kShineY) + "\" r=\"" +
           Num(kShineRadius) + "\" fill=\"" + Hex(kShine) + "\" fill-opacity=\"" +
           std::to_string(kShine.a).substr(0, 4) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

std::vector<std::string> WriteAll(const std::filesystem::path& folder,
                                  const std::vector<int>& sizes) {
    std::vector<std::string> errors;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Without the folder no file can be written, so this error ends the run. Later failures are
    // only collected, and the remaining files are still tried.
    if (ec) return {"cannot make " + folder.string() + ": " + ec.message()};
    for (int size : sizes) {
        const std::filesystem::path file = folder / ("huebrawl-" + std::to_string(size) + ".png");
        const std::vector<uint8_t> pixels = Render(size);
        if (!stbi_write_png(file.string().c_str(), size, size, 4, pixels.data(), size * 4))
            errors.push_back("cannot write " + file.string());
    }
    const std::filesystem::path svg = folder / "huebrawl.svg";
    std::ofstream out(svg, std::ios::binary);
    out << Svg();
    // Flushing before the test brings out errors of buffered data that would otherwise surface
    // only in the destructor; a failed open is caught here too.
    if (!out.flush()) errors.push_back("cannot write " + svg.string());
    return errors;
}

}  // namespace hb::icon
