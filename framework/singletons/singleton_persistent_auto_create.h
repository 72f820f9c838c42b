#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

// Like SingletonMonoAutoCreate, but the instance survives scene loads: every time the getter
// fills the empty slot, by adoption or by creation, it marks the instance's object to survive.
template <class T>
class SingletonPersistentAutoCreate : public Component {
public:
    static T* Instance() {
        if (!instance_) {
            instance_ = singleton_detail::FindOrCreate<T>();
            SceneObject& object = instance_->gameObject();
            object.scene().DontDestroyOnLoad(object);
        }
        return instance_.Get();
    }

protected:
    // The creation step only turns duplicates away. It never fills the slot: a T placed in the
    // scene is adopted by the getter's search when the slot is next read empty.
    void Awake() override {
        if (instance_) gameObject().scene().Destroy(gameObject());
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace hb
