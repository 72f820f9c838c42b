#pragma once

#include <array>

#include "engine/handle.h"
#include "framework/singletons/singleton_mono.h"

namespace hb {

class DefaultSkin;

// The dressed fighter the shop shows. It always wears the red side's colours, and unlike
// a battle fighter, item -1 takes the slot's item off and a new body is dressed again at
// once, since the preview must show the whole look after every choice.
class ShopModel : public SingletonMono<ShopModel> {
public:
    std::array<int, 3> equippedItems = {-1, -1, -1};
    int equippedSkin = 0;  // as read at the last full refresh
    Handle<DefaultSkin> defaultSkin;
    int templateIndex = -1;  // none yet

    void Start() override { Refresh(); }
    // Dresses the model in the player's stored look.
    void Refresh();
    void ChangeSkin(int skinIndex);
    void EquipItem(int itemSlot, int itemIndex);
};

}  // namespace hb
