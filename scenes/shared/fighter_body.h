#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/templates.h"

namespace hb {

class AnimatorController;
class SceneObject;
class Transform;

// The animation states every fighter body plays, with the lengths that set the pace of
// walking, taunting and blows.
std::shared_ptr<const AnimatorController> FighterController();
// The same states for a fighter carrying the cup: it walks more carefully.
std::shared_ptr<const AnimatorController> FighterCupController();

// A fighter's visible body: the rigged figure and its animator, standing at the parent's
// origin, grey until a side colours it.
SceneObject& BuildFighterBody(Transform* parent, const Color& color);

// The three skin bodies (0 the plain figure, 1 the knight, 2 the ninja), each with its
// DefaultSkin and the anchors of the weapon, shield and hat.
inline constexpr int kSkinBodyCount = 3;
SceneObject& BuildSkinBody(Transform* parent, int templateIndex);
Template SkinBodyTemplate(int templateIndex);

// The item catalogue as procedural models: weapons, shields and hats by index. Weapons
// come in five shapes (sword, axe, hammer, mace, spear: index % 5), shields in four
// (round, square, kite, tower: index % 4), hats in five (cap, top hat, crown, helmet,
// wizard's cone: index % 5), each in colours of one palette picked by ItemColor.
Color ItemColor(int index, int shift);
// The palette shifts of each item's two colours.
inline constexpr int kWeaponMetalShift = 0, kWeaponAccentShift = 3;
inline constexpr int kShieldFaceShift = 1, kShieldRimShift = 4;
inline constexpr int kHatMainShift = 5, kHatTrimShift = 2;
std::vector<Template> WeaponTemplates();
std::vector<Template> ShieldTemplates();
std::vector<Template> HatTemplates();

// The fighter objects of the crowd, registered by name so that every map copy and every
// fighter the battle adds is the same object: a root tagged "Fighter" with the Fighter,
// a trigger volume balls touch, a point at its feet and the plain body; the cup carrier
// holds the cup in front of it.
inline constexpr std::string_view kFighterTemplate = "Fighter";
inline constexpr std::string_view kFighterCupTemplate = "FighterCup";
struct FighterLook {
    float attackSpeed = 1;
};
void RegisterFighterTemplates(const FighterLook& look);

// The boss of the fourth stage, registered by name for the boss map: a Boss (flagged as
// boss) in dark plate armour with a horned helm, a greatsword and a tower shield, `scale`
// times a fighter's size.
inline constexpr std::string_view kBossTemplate = "Boss";
struct BossLook {
    float attackSpeed = 1;
    float scale = 1;
};
void RegisterBossTemplate(const BossLook& look);

}  // namespace hb
