#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render/aabb.h"
#include "engine/render/material.h"

namespace hb {

// Base of everything the renderer draws from the scene: mesh renderers, skinned mesh
// renderers and particle systems. It holds the material slots and the 2D sorting keys;
// a disabled renderer (or one on an inactive object) is not drawn.
class Renderer : public Component {
public:
    // Slot i colours sub-mesh i (or part i of a rig). There is always at least one slot.
    std::vector<Material> materials{Material{}};
    // Transparent and particle draws are ordered by layer, then order, then distance.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool castShadows = true;

    // Slot 0, the one a single-material object uses.
    Material& material() {
        if (materials.empty()) materials.emplace_back();
        return materials.front();
    }
    const Material& material() const {
        static const Material kNone;
        return materials.empty() ? kNone : materials.front();
    }
    void SetMaterial(const Material& m) { material() = m; }

    // World-space box around what is drawn.
    virtual Aabb bounds() const = 0;

    // Every renderer that is enabled on an active object, in no particular order, so the
    // renderer need not walk the scene. Valid for the current frame only.
    static const std::vector<Renderer*>& enabledRenderers();

    ~Renderer() override;
    // Subclasses that override these call them too.
    void OnEnable() override;
    void OnDisable() override;

private:
    int registryIndex_ = -1;  // position in enabledRenderers(), -1 when not listed
};

}  // namespace hb
