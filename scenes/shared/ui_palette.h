#pragma once

#include "engine/render/color.h"

namespace hb {

// The interface's shared colours: the match's panels, the result panels, the pause card and
// the shop take them from here, so every screen reads as one game.
namespace palette {

inline constexpr Color kInk = Color::FromBytes(38, 42, 60);
inline constexpr Color kGold = Color::FromBytes(255, 196, 40);
inline constexpr Color kRed = Color::FromBytes(236, 64, 72);
inline constexpr Color kGreen = Color::FromBytes(64, 196, 96);
inline constexpr Color kOrange = Color::FromBytes(255, 146, 48);
inline constexpr Color kBlue = Color::FromBytes(70, 140, 255);
inline constexpr Color kGlass = Color(1.0f, 1.0f, 1.0f, 0.92f);
inline constexpr Color kCard = Color::FromBytes(46, 52, 86, 235);
inline constexpr Color kShade = Color(0.04f, 0.05f, 0.12f, 0.72f);

}  // namespace palette
}  // namespace hb
