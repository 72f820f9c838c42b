#include "battle/global_assets.h"

#include "battle/default_skin.h"
#include "battle/fight_manager.h"
#include "battle/fighter.h"
#include "battle/skin_changer.h"
#include "engine/input.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/templates.h"

namespace hb {

void GlobalAssets::Start() {
    if (Fighter* fighter = fighterTemplate.Get())
        skinChangeScript = fighter->gameObject().GetComponent<SkinChanger>();
}

void GlobalAssets::Update() {
    if (Input::GetKeyDown(KeyCode::F)) ChangeSkinAndSpawn();
}

void GlobalAssets::ChangeSkinAndSpawn() {
    Fighter* stand = fighterTemplate.Get();
    SkinChanger* changer = skinChangeScript.Get();
    if (!stand || !changer) return;
    changer->ChangeSkin();
    if (DefaultSkin* skin = changer->defaultSkin.Get()) {
        stand->outfit.defaultSkin = skin;
        stand->meshRenderer = skin->meshRenderer;
    }
    stand->anim = changer->anim;
    // Templates are builders, not live objects: the copy is a fresh fighter of the crowd's
    // template, dressed the way the stand-in is.
    const FightManager* fm = FightManager::Instance();
    if (!fm || !fm->assets.fighterTemplate) return;
    SceneObject& copy =
        Instantiate(fm->assets.fighterTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (Fighter* spawned = copy.GetComponent<Fighter>()) {
        spawned->ChangeSkin(changer->equippedSkin);
        for (int slot = 0; slot < 3; ++slot)
            spawned->EquipItem(slot, changer->equippedItems[static_cast<size_t>(slot)]);
    }
}

const Template* GlobalAssets::ItemTemplate(int itemSlot, int itemIndex) const {
    const std::vector<Template>* list = nullptr;
    switch (itemSlot) {
        case 0:
            list = &weaponTemplates;
            break;
        case 1:
            list = &shieldTemplates;
            break;
        case 2:
            list = &hatTemplates;
            break;
        default:
            return nullptr;
    }
    // The index -1 ends here as null too, so dressers that use it for an empty slot must test for
    // it before asking.
    if (itemIndex < 0 || itemIndex >= static_cast<int>(list->size())) return nullptr;
    const Template& t = (*list)[static_cast<size_t>(itemIndex)];
    // The pointer leads into the list itself and holds only while that list isn't resized.
    return t ? &t : nullptr;
}

Mesh GlobalAssets::SkinMesh(int skinIndex) const {
    if (skinIndex >= 0 && skinIndex < static_cast<int>(skinMeshes.size()))
        return skinMeshes[static_cast<size_t>(skinIndex)];
    // With 5 meshes, indices 5 and -1 both give mesh 0; the capsule stands in only when the list
    // is empty.
    return skinMeshes.empty() ? Mesh::Capsule() : skinMeshes.front();
}

const Material& GlobalAssets::SideMaterial(ColorCode color) const {
    if (color == ColorCode::kRed) return redMaterial;
    if (color == ColorCode::kGreen) return greenMaterial;
    return greyMaterial;
}

}  // namespace hb
