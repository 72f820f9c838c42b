// Dressing a fighter that has just taken a side: its skin body and the items it wears.
#include <string>

#include "arena/match_view.h"
#include "battle/default_skin.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/global_assets.h"
#include "battle/item_dressing.h"
#include "engine/log.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "record/g_system.h"

namespace hb {

// Indices 0 to 2 hold the weapon, shield and hat, and index 3 holds the skin. Red reads them from
// the user record, green from the opponent's set; when the source is absent the fighter keeps what
// it wears.
void Fighter::ChangeAppearance(ColorCode newColor) {
    if (newColor == ColorCode::kRed) {
        if (!GSystem::userData) return;
        const std::array<int, 4> items = GSystem::Record().itemIndices;
        // The skin first: a new body brings new anchors for the items.
        ChangeSkin(items[3]);
        for (int slot = 0; slot < 3; ++slot) EquipItem(slot, items[static_cast<size_t>(slot)]);
    } else if (newColor == ColorCode::kGreen) {
        const auto& items = MatchView::Required().opponentItemIndices;
        if (!items) return;
        for (size_t i = 0; i < items->size(); ++i) {
            if (i < 3) {
                EquipItem(static_cast<int>(i), (*items)[i]);
            } else {
                ChangeSkin((*items)[i]);
            }
        }
    }
}

// Works in two ways. A skin that shares the current body's template only swaps the mesh; any other
// skin replaces the whole body, which drops the worn items and repoints anim and meshRenderer.
void Fighter::ChangeSkin(int skinIndex) {
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!assets) return;
    const int t = GlobalAssets::TemplateIndex(skinIndex);
    if (t == outfit.templateIndex) {
        SkinnedMeshRenderer* body = meshRenderer.Get();
        if (!body) {
            Log::Info(gameObject().name);
            return;
        }
        body->sharedMesh = assets->SkinMesh(skinIndex);
        // Skin 0 keeps the material already on the body, and GetColored then gives it the side
        // colour.
        if (skinIndex != 0) body->materials.assign(1, assets->charactersMaterial);
        skinIndex_ = skinIndex;
        return;
    }
    // Checked before anything is torn down, so a missing template leaves the old body, its items
    // and the indices as they were.
    if (t < 0 || t >= static_cast<int>(assets->skinTemplates.size()) ||
        !assets->skinTemplates[static_cast<size_t>(t)]) {
        Log::Error("Fighter.ChangeSkin: no skin body template " + std::to_string(t) +
                   " in GlobalAssets");
        return;
    }
    // Done before the old body is destroyed, since a cup hanging under that body would go with it.
    if (carryingCup && cupObj) cupObj->transform().SetParent(&transform(), true);
    // The new body picks up the animation where the old one was, so a fighter coloured
    // mid-run keeps running.
    std::string playing;
    float playedTime = 0;
    if (const Animator* old = anim.Get()) {
        const AnimatorStateInfo info = old->GetCurrentAnimatorStateInfo(0);
        // Copied into a string of its own, because the old body may be gone by the time Play needs
        // the name.
        playing = std::string(info.name);
        playedTime = info.normalizedTime;
    }
    if (DefaultSkin* old = outfit.defaultSkin.Get()) {
        old->gameObject().SetActive(false);
        gameObject().scene().Destroy(old->gameObject());
    }
    // Recorded so that the next skin of this same template takes the short path above.
    outfit.templateIndex = t;
    skinIndex_ = skinIndex;
    // The items went with the old body.
    itemIndices_.fill(-1);
    SceneObject& body = Instantiate(assets->skinTemplates[static_cast<size_t>(t)], &transform());
    outfit.defaultSkin = body.GetComponent<DefaultSkin>();
    SkinnedMeshRenderer* renderer =
        outfit.defaultSkin ? outfit.defaultSkin->meshRenderer.Get() : nullptr;
    // The hierarchy is searched only when the body has no DefaultSkin or that one names no
    // renderer.
    if (!renderer) renderer = body.GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (renderer) renderer->sharedMesh = assets->SkinMesh(skinIndex);
    Animator* animator = body.GetComponentInChildren<Animator>(true);
    // The controller is set before Play, so the resumed state runs on the cup controller.
    if (animator && carryingCup) {
        animator->runtimeAnimatorController = FightManager::Required().assets.fighterCupController;
    }
    if (animator && !playing.empty()) animator->Play(playing, 0, playedTime);
    // An empty anim makes SetState ignore every later change, so a body template needs an
    // Animator.
    anim = animator;
    meshRenderer = renderer;
}

// An index of -1 means nothing to put on and leaves the slot as it is; it does not take an item
// off.
void Fighter::EquipItem(int itemSlot, int itemIndex) {
    if (itemSlot < 0 || itemSlot > 2 || itemIndex == -1) return;
    Transform* anchor = ItemAnchor(outfit.defaultSkin.Get(), itemSlot);
    const GlobalAssets* assets = GlobalAssets::Instance();
    if (!anchor || !assets) return;
    // Looked up before the anchor is cleared, so an unknown index leaves the present item in
    // place.
    const Template* templ = assets->ItemTemplate(itemSlot, itemIndex);
    if (!templ) {
        Log::Error("Fighter.EquipItem: no item " + std::to_string(itemIndex) + " in slot " +
                   std::to_string(itemSlot));
        return;
    }
    ClearItemAnchor(*anchor, false);
    outfit.itemObjs[static_cast<size_t>(itemSlot)] = &Instantiate(*templ, anchor);
    itemIndices_[static_cast<size_t>(itemSlot)] = itemIndex;
    // PlayRandomMove reads this to choose the weapon moves and sound.
    if (itemSlot == 0) outfit.hasWeapon = true;
}

}  // namespace hb
