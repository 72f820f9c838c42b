#pragma once

#include <string>

#include "engine/render/color.h"
#include "scenes/gameplay/ui_build.h"

namespace hb {

class Button;
class GameManager;
class Image;
class RareItemUnlock;
class Scene;
class Transform;

// Shared by the result panels' files.
namespace result_ui {

inline constexpr Color kInk = Color::FromBytes(38, 42, 60);
inline constexpr Color kGold = Color::FromBytes(255, 196, 40);
inline constexpr Color kRed = Color::FromBytes(236, 64, 72);
inline constexpr Color kGreen = Color::FromBytes(64, 196, 96);
inline constexpr Color kOrange = Color::FromBytes(255, 146, 48);
inline constexpr Color kBlue = Color::FromBytes(70, 140, 255);
inline constexpr Color kGlass = Color(1.0f, 1.0f, 1.0f, 0.92f);
inline constexpr Color kCard = Color::FromBytes(46, 52, 86, 235);
inline constexpr Color kShade = Color(0.04f, 0.05f, 0.12f, 0.72f);

// A slowly turning sunburst behind a prize.
Image& Rays(const std::string& name, Transform* parent, const UiPlace& place, const Color& color);
// A title ribbon that pops in each time its panel opens.
void Banner(const std::string& name, Transform* parent, float y, const std::string& title,
            const Color& color, Transform** bannerOut = nullptr);
// A big button that breathes to invite the tap, with an optional icon left of its label.
Button& CallToAction(const std::string& name, Transform* parent, const UiPlace& place,
                     const std::string& label, const Color& color, const std::string& icon = {});

// The procedural sprites of these panels: the empty key slot and the rays.
void RegisterResultSprites();
void BuildRarePanels(Scene& scene, GameManager& manager, Transform& canvas);

}  // namespace result_ui
}  // namespace hb
