#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hb {

class SpriteCanvas;

// Flags are painted, not loaded: each is a small drawing on a 3:2 canvas of 150 x 100
// units with rounded corners, a light sheen and a faint rim so that white flags still read
// on a white panel.
inline constexpr float kFlagUnitsWide = 150.0f;
inline constexpr float kFlagUnitsHigh = 100.0f;

// The sprite shown before the player's country is known: a neutral grey flag.
inline constexpr std::string_view kUnknownFlagSprite = "flag_unknown";

// Whether a country code has a painter.
bool HasFlagPainter(std::string_view code);
// Paints the flag of a code that has a painter; false (and nothing drawn) otherwise.
bool PaintFlag(std::string_view code, SpriteCanvas& canvas);

// Registers, under its own code, a painted sprite for every code of the list that has a
// painter, and the unknown-country flag; returns the codes registered, in list order.
// Codes without a painter are logged and left out, so every returned name draws a flag.
std::vector<std::string> RegisterFlagSprites(const std::vector<std::string>& codes);

}  // namespace hb
