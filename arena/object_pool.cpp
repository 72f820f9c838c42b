#include "arena/object_pool.h"

#include "arena/pool_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb {

void PoolObject::Release() {
    gameObject().SetActive(false);
}

SceneObject* ObjectPool::GetObject(std::string_view type, Transform* parent) {
    for (const Handle<SceneObject>& handle : pool) {
        SceneObject* object = handle.Get();
        // Free means released (hidden itself): an object in use under a hidden parent is
        // inactive in the hierarchy too, and must not be handed out twice.
        if (object && object->name == type && !object->activeSelf()) {
            // Moved first, so that its components wake up where they will be used.
            object->transform().SetParent(parent, true);
            object->SetActive(true);
            return object;
        }
    }
    for (const Template& t : templates) {
        if (t.name != type) continue;
        SceneObject& copy = Instantiate(t, parent);
        copy.name = std::string(type);
        pool.emplace_back(copy);
        return &copy;
    }
    Log::Warning("Cannot find pool object");
    return nullptr;
}

void ObjectPool::ReleaseObject(SceneObject& object) {
    if (PoolObject* pooled = object.GetComponent<PoolObject>()) pooled->Release();
}

void ObjectPool::ReleaseObject(SceneObject& object, float seconds) {
    Handle<SceneObject> target(object);
    Invoke(
        [this, target] {
            if (SceneObject* o = target.Get()) ReleaseObject(*o);
        },
        seconds);
}

void ObjectPool::StartLevel() {
    // Releases still pending from the last stage would otherwise hide copies handed out
    // again in this one.
    StopAllRoutines();
    for (const Handle<SceneObject>& handle : pool) {
        if (SceneObject* object = handle.Get()) ReleaseObject(*object);
    }
}

}  // namespace hb
