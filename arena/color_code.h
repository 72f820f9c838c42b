#pragma once

#include <cstddef>

namespace hb {

// The colour every fighter, ball and bomb carries. The numbers are the ones the dump shows
// and the pool names carry ("color_pool_1").
enum class ColorCode : int {
    kGrey = 0,   // neutral
    kRed = 1,    // the player's side
    kGreen = 2,  // the opponent's side and the boss
};

constexpr int Code(ColorCode color) {
    return static_cast<int>(color);
}

// Red and green are sides; grey is nobody's.
constexpr bool IsSide(ColorCode color) {
    return color == ColorCode::kRed || color == ColorCode::kGreen;
}

// A side's place in the two-entry side lists and score rows: red 0, green 1.
constexpr size_t SideIndex(ColorCode color) {
    return static_cast<size_t>(Code(color) - 1);
}

// The other side of a side colour.
constexpr ColorCode Opposite(ColorCode side) {
    return side == ColorCode::kRed ? ColorCode::kGreen : ColorCode::kRed;
}

}  // namespace hb
