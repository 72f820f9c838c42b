#pragma once

#include "engine/component.h"

namespace hb {

// Keeps its scene object (through its root) alive across scene loads. The mark is set before
// the object's first frame rather than at creation, so a builder may still re-parent the
// object under a root of its choice in the meantime.
class DontDestroyOnload : public Component {
protected:
    void Start() override;
};

}  // namespace hb
