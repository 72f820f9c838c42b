#pragma once

#include <array>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class SkinnedMeshRenderer;
class Transform;

// The body of a fighter: its renderer and the anchors its items hang from. Every skin body
// template carries one at its root.
class DefaultSkin : public Component {
public:
    static constexpr int kWeapon = 0, kShield = 1, kHat = 2;

    // Anchors of the weapon (0), shield (1) and hat (2).
    std::array<Handle<Transform>, 3> itemTransfs;
    Handle<SkinnedMeshRenderer> meshRenderer;
};

}  // namespace hb
