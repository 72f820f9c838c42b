#include "battle/skin_changer.h"

#include "battle/default_skin.h"
#include "battle/global_assets.h"
#include "battle/item_dressing.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/templates.h"

namespace hb {

void SkinChanger::ChangeSkin() {
    equippedSkin = ReadStoredLook(equippedItems);
    ChangeSkin(equippedSkin);
    // Needed when the body was kept, since only this pass then applies the newly read items. After
    // a rebuild it clears the slots and hangs the same items again.
    for (int slot = 0; slot < 3; ++slot) EquipItem(slot, equippedItems[static_cast<size_t>(slot)]);
}

void SkinChanger::ChangeSkin(int skinIndex) {
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!assets) return;
    const int t = GlobalAssets::TemplateIndex(skinIndex);
    // The index starts at 0, which is also the template of skins 0 to 2, so the empty handle is
    // what triggers the first build for those.
    if (t != templateIndex || !defaultSkin) {
        if (t >= static_cast<int>(assets->skinTemplates.size())) return;
        // At once: the caller copies the new body's renderer and animator in the same frame.
        if (SceneObject* old = meshObj.Get()) gameObject().scene().DestroyImmediate(*old);
        templateIndex = t;
        SceneObject& body =
            Instantiate(assets->skinTemplates[static_cast<size_t>(t)], &transform());
        meshObj = &body;
        defaultSkin = body.GetComponent<DefaultSkin>();
        anim = body.GetComponentInChildren<Animator>(true);
        // The old items went with the old body, so the remembered ones are hung on the new
        // anchors.
        for (int slot = 0; slot < 3; ++slot)
            EquipItem(slot, equippedItems[static_cast<size_t>(slot)]);
    }
    DefaultSkin* skin = defaultSkin.Get();
    if (SkinnedMeshRenderer* renderer = skin ? skin->meshRenderer.Get() : nullptr)
        renderer->sharedMesh = assets->SkinMesh(skinIndex);
}

void SkinChanger::EquipItem(int itemSlot, int itemIndex) {
    if (itemSlot < 0 || itemSlot > 2) return;
    equippedItems[static_cast<size_t>(itemSlot)] = itemIndex;
    Transform* anchor = ItemAnchor(defaultSkin.Get(), itemSlot);
    if (!anchor) return;
    ClearItemAnchor(*anchor, true);
    // Every negative index means an empty slot here and logs nothing.
    if (itemIndex < 0) return;
    if (const GlobalAssets* assets = GlobalAssets::Instance())
        PutItem(*assets, *anchor, itemSlot, itemIndex, "SkinChanger");
}

}  // namespace hb
