#pragma once

#include <string>
#include <unordered_map>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace hb {

// Keeps one scene object per name for the whole run: the first object of a name survives scene
// loads (when it is a root), and any later object of that name is destroyed as it is created.
class GlobalData : public Component {
public:
    // Every name seen so far and the object that first bore it. Entries are never removed, so a
    // name stays taken even after its object is gone.
    static inline std::unordered_map<std::string, Handle<SceneObject>> cache;

protected:
    void Awake() override;
};

}  // namespace hb
