#pragma once

#include <string_view>

namespace hb {

inline constexpr std::string_view kCrateMeshId = "crate";

// Registers the toy crate every box stack is made of: 1 x 1 x 1 centred at its origin, with
// bevelled edges and framed, planked faces. Its vertex colours are light neutral greys (seams
// and frames darker), so the material colour a box takes — grey, red or green — reads true.
// Registers once; later calls keep the mesh already there.
void RegisterCrateModel();

}  // namespace hb
