#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class ParticleSystem;

// Switches a group of particle systems' emission off and back on, and puts every renderer
// of its object and children on one sorting layer and order.
class ParticleControl : public Component {
public:
    // Set on the object; left empty, every particle system of the object and its children.
    std::vector<Handle<ParticleSystem>> particles;
    // Each system's emission rate as first read, which PlayEmission restores.
    std::vector<std::pair<Handle<ParticleSystem>, float>> dic;

    void Set(const std::string& name, int order);
    void StopEmission();
    void PlayEmission();

protected:
    // Fields are set after a component is added, so the group is read before the first
    // frame, or by the first call that needs it if that comes sooner.
    void Start() override { Gather(); }

private:
    void Gather();

    bool gathered_ = false;
};

}  // namespace hb
