#pragma once

#include <string_view>

namespace hb {

inline constexpr std::string_view kBombMeshId = "bomb_body";

// Registers the round cartoon bomb: a body of diameter 1 centred at its origin, with a brass
// cap on top and a short curled fuse reaching to about y = 0.8. Two sub-meshes: slot 0 is the
// body, light grey so that its material gives its colour (dark for a fresh bomb, a mark's
// colour later); slot 1 the cap and fuse in their own vertex colours, meant for a white
// material (a renderer without a second slot draws them with the first).
// Registers once; later calls keep the mesh already there.
void RegisterBombModel();

}  // namespace hb
