#pragma once

#include <span>
#include <string>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace hb {

// A flat backdrop from x -1 to 1 facing -Z, shaded in horizontal bands: colour k at height
// ys[k] (ascending, -1 to 1), blended between. Registered once under `id`.
Mesh GradientBackdropMesh(const std::string& id, std::span<const float> ys,
                          std::span<const Color> colors);

}  // namespace hb
