/*
 * Claims the object's name at Awake, or destroys the object if the name is taken.
 */
#include "framework/singletons/global_data.h"

#include "engine/scene.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

void GlobalData::Awake() {
    SceneObject& object = gameObject();
    if (transform().parent() == nullptr) object.scene().DontDestroyOnLoad(object);
    if (cache.contains(object.name)) {
        object.scene().DestroyImmediate(object);
        // Nothing may touch the object after its immediate destruction.
        return;
    }
    cache.emplace(object.name, Handle<SceneObject>(object));
}

}  // namespace hb
