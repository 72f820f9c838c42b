/*
 * Helpers that the dressers call in a fixed order: read the stored indices, find the slot's anchor
 * on the current body, empty it, then hang the new item there. They keep no state, so each dresser
 * remembers its own look.
 */
#include "battle/item_dressing.h"

#include <string>

#include "battle/default_skin.h"
#include "battle/global_assets.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "record/g_system.h"

namespace hb {

void ClearItemAnchor(Transform& anchor, bool immediate) {
    Scene& scene = anchor.gameObject().scene();
    // Counting down keeps the remaining indices valid when an immediate removal shortens the child
    // list.
    for (int k = anchor.childCount() - 1; k >= 0; --k) {
        SceneObject& item = anchor.GetChild(k).gameObject();
        if (immediate) {
            scene.DestroyImmediate(item);
        } else {
            // The old item stays until the end of the frame, so a replacement hung now shares the
            // anchor with it until then.
            scene.Destroy(item);
        }
    }
}

Transform* ItemAnchor(const DefaultSkin* skin, int itemSlot) {
    if (!skin || itemSlot < 0 || itemSlot > 2) return nullptr;
    return skin->itemTransfs[static_cast<size_t>(itemSlot)].Get();
}

int ReadStoredLook(std::array<int, 3>& items) {
    if (!GSystem::userData) return 0;
    const std::array<int, 4>& stored = GSystem::Record().itemIndices;
    // The record holds four indices: 0 to 2 are the items, 3 is the skin.
    for (size_t slot = 0; slot < 3; ++slot) items[slot] = stored[slot];
    return stored[3];
}

SceneObject* PutItem(const GlobalAssets& assets, Transform& anchor, int itemSlot, int itemIndex,
                     const char* who) {
    const Template* templ = assets.ItemTemplate(itemSlot, itemIndex);
    if (!templ) {
        Log::Error(std::string(who) + ".EquipItem: no item " + std::to_string(itemIndex) +
                   " in slot " + std::to_string(itemSlot));
        return nullptr;
    }
    return &Instantiate(*templ, &anchor);
}

}  // namespace hb
