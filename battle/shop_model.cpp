/*
 * Dresses the shop's preview from the stored look or from single choices. The body is rebuilt only
 * when the skin needs another template; otherwise just its mesh and material change. The item
 * indices are kept here, so a new body can be given the same items as the old one.
 */
#include "battle/shop_model.h"

#include "battle/default_skin.h"
#include "battle/global_assets.h"
#include "battle/item_dressing.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/templates.h"

namespace hb {

void ShopModel::Refresh() {
    equippedSkin = ReadStoredLook(equippedItems);
    ChangeSkin(equippedSkin);
    for (int slot = 0; slot < 3; ++slot) EquipItem(slot, equippedItems[static_cast<size_t>(slot)]);
}

void ShopModel::ChangeSkin(int skinIndex) {
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!assets) return;
    const int t = GlobalAssets::TemplateIndex(skinIndex);
    if (t != templateIndex) {
        // Leaves before anything is destroyed, so the old body and its index stay in step.
        if (t >= static_cast<int>(assets->skinTemplates.size())) return;
        if (DefaultSkin* old = defaultSkin.Get()) gameObject().scene().Destroy(old->gameObject());
        templateIndex = t;
        SceneObject& body =
            Instantiate(assets->skinTemplates[static_cast<size_t>(t)], &transform());
        // Must be set before the loop, because EquipItem finds its anchors through this handle.
        defaultSkin = body.GetComponent<DefaultSkin>();
        for (int slot = 0; slot < 3; ++slot)
            EquipItem(slot, equippedItems[static_cast<size_t>(slot)]);
    }
    DefaultSkin* skin = defaultSkin.Get();
    SkinnedMeshRenderer* renderer = skin ? skin->meshRenderer.Get() : nullptr;
    if (!renderer) return;
    renderer->sharedMesh = assets->SkinMesh(skinIndex);
    renderer->materials.assign(1,
                               skinIndex != 0 ? assets->charactersMaterial : assets->redMaterial);
}

void ShopModel::EquipItem(int itemSlot, int itemIndex) {
    if (itemSlot < 0 || itemSlot > 2) return;
    // Stored before the anchor check, so an item chosen while there is no body is hung once one is
    // built.
    equippedItems[static_cast<size_t>(itemSlot)] = itemIndex;
    Transform* anchor = ItemAnchor(defaultSkin.Get(), itemSlot);
    if (!anchor) return;
    ClearItemAnchor(*anchor, false);
    if (itemIndex == -1) return;
    if (const GlobalAssets* assets = GlobalAssets::Instance())
        PutItem(*assets, *anchor, itemSlot, itemIndex, "ShopModel");
}

}  // namespace hb
