#pragma once

#include <string>

#include "engine/render/color.h"
#include "scenes/shared/ui_build.h"
#include "scenes/shared/ui_palette.h"

namespace hb {

class Button;
class GameManager;
class Image;
class RareItemUnlock;
class Scene;
class Transform;

// Shared by the result panels' files.
namespace result_ui {

using namespace palette;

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
