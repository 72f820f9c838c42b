#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace hb {

struct MeshData;

// What a skin looks like: every fighter shares one rig, so a skin is the colours of its
// head, torso, arms, hands, legs and feet. The figure's material multiplies them, so the
// plain skin (all white) shows whatever side colours it.
struct SkinLook {
    std::string name;
    Color head, torso, arms, hands, legs, feet;

    // One colour per rig part, in the rig's order: hips, spine, head, the left arm (upper,
    // lower, hand), the right arm, the left leg (upper, lower, foot), the right leg.
    std::array<Color, 15> PartColors() const;
};

// The looks in skin-index order from the text of skins.json; nothing (and an error in the
// log naming the fault) when the document is not one look per skin with every colour a
// "#rrggbb" string.
std::optional<std::vector<SkinLook>> ParseSkinLooks(std::string_view text, int skinCount);

// Loads skins.json once and registers the body mesh "fighter_skin_<i>" of every skin,
// carrying its part colours. Without the file every skin is drawn plain.
void RegisterSkinLooks(int skinCount);
std::string SkinMeshId(int skinIndex);
// The registered body mesh of a skin, whose colours are its parts', or null.
const MeshData* SkinLookMesh(int skinIndex);

}  // namespace hb
