#pragma once

#include <string>

#include "engine/component.h"

namespace hb {

// Makes an object ride on a bone of the posed body it hangs under (the nearest parent with
// a SkinnedMeshRenderer): where the object sits relative to that bone in the rig's rest
// pose, it stays as the body animates, so a sword stays in the hand that swings it. Only
// the drawing follows the bone; the object's transform keeps its rest placement, which is
// what game code reads.
class BoneAttachment : public Component {
public:
    BoneAttachment() = default;
    explicit BoneAttachment(std::string boneName) : bone(std::move(boneName)) {}

    std::string bone;  // a bone of the body's rig, by the rig's own name ("Hand.R")
};

}  // namespace hb
