#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "arena/color_code.h"
#include "arena/execution_order.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace hb {

class Animator;
class DefaultSkin;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;

// What a fighter wears: the skin body made for it and the items hung on that body.
struct FighterOutfit {
    int templateIndex = 0;            // which of the skin body templates is instantiated
    Handle<DefaultSkin> defaultSkin;  // the instantiated skin body
    std::array<Handle<SceneObject>, 3> itemObjs;  // weapon, shield, hat; made on first use
    bool hasWeapon = false;  // a weapon was put on: the weapon moves from now on
};

// One member of the crowd. It carries its colour (grey, red or green), its state, the
// vertical part of its motion and the fight routine that counts blows; the horizontal
// steering of the whole crowd is FightManager's.
class Fighter : public Component {
public:
    // The states of `state`, with the numbers the dump shows; change them only through
    // SetState, whose side effects (animation, facing, fight routine, emojis) the crowd
    // relies on.
    enum class StateValue : int {
        kIdle = 0,
        kWandering = 1,
        kRunningToLine = 2,
        kTaunting = 3,
        kChasing = 4,
        kFighting = 5,
        kCelebrating = 6,
    };
    using enum StateValue;
    // Blows a fighter takes before the falling sequence starts (a boss takes three times as
    // many); the sequence starts on the blow that goes past this number minus one.
    static constexpr int kBlowsToFall = 10;
    static constexpr int kBossBlowsToFall = 30;
    // Seconds of real time between two blow sounds of the whole crowd.
    static constexpr float kBlowSoundInterval = 0.33f;

    ColorCode color = ColorCode::kGrey;
    bool boss = false;
    Handle<Transform> transf;
    Handle<SkinnedMeshRenderer> meshRenderer;
    Handle<Animator> anim;
    bool carryingCup = false;
    Handle<SceneObject> cupObj;
    Handle<Transform> feetTrans;
    float boxY = 0;
    StateValue state = kIdle;
    glm::vec3 des{0.0f};
    // Horizontal steering velocity in units per second, kept between frames for the
    // acceleration and turn limits.
    glm::vec3 velocity{0.0f};
    bool walkingOnBoxes = false;
    int boxIndex = -1;  // the box being walked to; -1 picks a random box each time
    // Set when no throw has reached this neutral fighter for a while: it has left its boxes
    // or its hiding place and mills about `openSpot`, on the floor in the open.
    bool steppingOut = false;
    glm::vec3 openSpot{0.0f};
    std::vector<Handle<Transform>> boxes;
    float vy = 0;  // units per frame while airborne, negative downwards
    float g = 1;
    Handle<Fighter> target;
    int hit = 0;
    float attackSpeed = 1;
    bool dead = false;  // set by Die, which tells the crowd's pass
    int linePosition = -1;
    std::array<std::string_view, 3> moves = {"MmaKick", "MmaKick2", "Punch"};
    std::array<std::string_view, 2> movesWeapon = {"SwordAndShieldSlash", "SwordAndShieldSlash2"};
    RoutineHandle fightingCor;
    // Real time of the last blow sound of any fighter, so the crowd's blows do not drown
    // each other out.
    static inline float timeplayPunch = 0;
    FighterOutfit outfit;

    StateValue State() const { return state; }
    void SetState(StateValue value);
    const glm::vec3& Des() const { return des; }
    // Keeps x and z and takes the fighter's current height.
    void SetDes(const glm::vec3& value);
    bool onGround() const;
    bool onBox();

    // Applies one frame's horizontal step and faces the direction of travel.
    void Move(const glm::vec3& move);
    void EngageOpposite();
    void EngageNearest();
    virtual void PlayRandomMove();
    static void Sound_Punch();
    static void Sound_Weapon();
    void Die();
    void GetColored(ColorCode newColor);

    void ChangeAppearance(ColorCode newColor);
    void ChangeSkin(int skinIndex);
    void EquipItem(int itemSlot, int itemIndex);
    // The skin worn (0 the default body) and the item of each slot (weapon, shield, hat), -1
    // for none.
    int SkinIndex() const { return skinIndex_; }
    int ItemIndex(int itemSlot) const { return itemIndices_[static_cast<size_t>(itemSlot)]; }

    void ShowEmojiAtChance(float chance);
    void ShowRandomEmoji();

    // The line-up facing of a colour: red looks at the far side, green and grey at the near.
    static float FacingYaw(ColorCode color) {
        return static_cast<float>(Code(color)) * 180.0f - 180.0f;
    }
    // Blows this fighter takes before the falling sequence starts.
    int BlowsToFall() const { return boss ? kBossBlowsToFall : kBlowsToFall; }
    // Gives the body the material of a colour.
    void SetBodyMaterial(ColorCode code);

    int ExecutionOrder() const override { return hb::ExecutionOrder::Fighter; }

protected:
    void Update() override;

private:
    Routine IFight();
    void PlayState(std::string_view stateName);
    // Called by IFight when a blow lands on the target.
    void LandBlow(Fighter& on);

    int skinIndex_ = 0;
    std::array<int, 3> itemIndices_{-1, -1, -1};
};

}  // namespace hb
