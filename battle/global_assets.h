#pragma once

#include <string>
#include <vector>

#include "arena/color_code.h"
#include "engine/handle.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/templates.h"
#include "framework/singletons/singleton_mono_persistent.h"

namespace hb {

class Fighter;
class SkinChanger;

// What every dresser of a fighter draws from: the item and body templates, the body
// meshes and the side materials, and the emoji bubbles. It outlives scene loads so that
// the shop and the gameplay scene dress fighters from the same catalogue.
class GlobalAssets : public SingletonMonoPersistent<GlobalAssets> {
public:
    std::vector<Template> weaponTemplates;  // by weapon index (item slot 0)
    std::vector<Template> shieldTemplates;  // by shield index (item slot 1)
    std::vector<Template> hatTemplates;     // by hat index (item slot 2)
    // Skin bodies; TemplateIndex says which one a skin index uses.
    std::vector<Template> skinTemplates;
    std::vector<Mesh> skinMeshes;  // body mesh by skin index (item slot 3)
    Material charactersMaterial;   // every skin but skin 0
    Material redMaterial, greenMaterial, greyMaterial;
    // An inactive fighter kept in the player's look (see SkinChanger), and its dresser,
    // looked up before the first frame.
    Handle<Fighter> fighterTemplate;
    Handle<SkinChanger> skinChangeScript;
    std::vector<Template> emojis;
    std::vector<std::string> hatSprites, skinSprites;

    // Skins 0 to 2 share the first body, skin 3 has the second, every later skin the third.
    static int TemplateIndex(int skinIndex) {
        if (skinIndex <= 2) return 0;
        return skinIndex == 3 ? 1 : 2;
    }
    void Start() override;
    // The debug key F spawns a dressed copy.
    void Update() override;
    // Debug: dresses the stand-in fighter from the stored look and drops a copy of it at
    // the origin.
    void ChangeSkinAndSpawn();

    // The template of an item in slot 0..2, or null when the slot or index has none.
    const Template* ItemTemplate(int itemSlot, int itemIndex) const;
    // The body mesh of a skin index; the first mesh when the index has none.
    Mesh SkinMesh(int skinIndex) const;
    // The material of a colour code: red, green, else grey.
    const Material& SideMaterial(ColorCode color) const;
};

}  // namespace hb
