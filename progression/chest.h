#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/templates.h"

namespace hb {

class Animator;
class SceneObject;
class Text;
class Transform;

// One of the chest room's nine chests. A tap (through the match controller's ray cast)
// calls Open; the prize is credited at once and the chest bursts open a moment later.
class Chest : public Component {
public:
    // Seconds from the tap to the burst, while the closed chest plays "Pick".
    static constexpr float kOpenDelay = 0.4f;

    int index = 0;
    bool opened = false;
    // The closed chest; its object is hidden once the chest is open.
    Handle<Animator> anim;
    // The opening burst: three pooled effects, played through the effect manager's pools of
    // these names as children of the chest at `openPSOffset` (chest units).
    Template openPS1, openPS2, openPS3;
    glm::vec3 openPSOffset{0.0f};
    // The money label over an opened money chest, on the room's canvas.
    Handle<SceneObject> moneyObj;
    Handle<Text> moneyText;
    // The open chest shown once the closed one is hidden, and its lid, which swings back.
    Handle<SceneObject> openedObj;
    Handle<Transform> lidTransf;
    // How far above the chest's origin, in its own units, the money label is pinned.
    float moneyLabelRise = 0;

    void Open();
    void ShowMoney(int sum);
    // Back to a closed chest: the label hidden, the opening (if one is under way) dropped.
    void Reset();

protected:
    void LateUpdate() override;

private:
    Routine IOpen();
    void PlayBurst(const Template& burst);
    void ShowOpened(bool show);

    float openedTime_ = -1;  // game time the lid started to swing; negative while closed
};

}  // namespace hb
