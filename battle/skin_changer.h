#pragma once

#include <array>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Animator;
class DefaultSkin;
class SceneObject;

// Keeps the stand-in fighter object of the global assets in the player's look, so that
// whatever copies it (the debug spawn) shows what the shop last stored. It sets no
// material: the fighter's side colours it when it joins one.
class SkinChanger : public Component {
public:
    std::array<int, 3> equippedItems = {-1, -1, -1};
    int equippedSkin = 0;
    Handle<SceneObject> meshObj;
    Handle<Animator> anim;
    Handle<DefaultSkin> defaultSkin;
    int templateIndex = 0;

    void Start() override { ChangeSkin(); }
    // The full refresh from the stored look.
    void ChangeSkin();
    void ChangeSkin(int skinIndex);
    void EquipItem(int itemSlot, int itemIndex);
};

}  // namespace hb
