#pragma once

#include <string_view>
#include <vector>

#include "engine/templates.h"

namespace hb {

// The id of the flat splash decal, registered by MakePoolTemplates: a blobby disc of radius
// about 1 in the XZ plane, facing up, with a few loose droplets around it.
inline constexpr std::string_view kSplatMeshId = "splat";

// The templates behind the object pool's names: "ball_red", "ball_green", "blood_1",
// "blood_2", "color_pool_1", "color_pool_2", "explosion_1", "explosion_2", "plus1" and
// "plus3". Each builds one root carrying the pool's component.
//
// `ballRange` is the radius a ball colours (gameplay.json): a splash at scale 1 covers
// exactly that ground, because the game scales splashes relative to it (a bomb's splash by
// bombRange / ballRange).
std::vector<Template> MakePoolTemplates(float ballRange);

}  // namespace hb
