#include "battle/global_assets.h"

namespace hb {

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
    if (itemIndex < 0 || itemIndex >= static_cast<int>(list->size())) return nullptr;
    const Template& t = (*list)[static_cast<size_t>(itemIndex)];
    return t ? &t : nullptr;
}

Mesh GlobalAssets::SkinMesh(int skinIndex) const {
    if (skinIndex >= 0 && skinIndex < static_cast<int>(skinMeshes.size()))
        return skinMeshes[static_cast<size_t>(skinIndex)];
    return skinMeshes.empty() ? Mesh::Capsule() : skinMeshes.front();
}

const Material& GlobalAssets::SideMaterial(int color) const {
    if (color == 1) return redMaterial;
    if (color == 2) return greenMaterial;
    return greyMaterial;
}

}  // namespace hb
