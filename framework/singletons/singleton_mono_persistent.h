#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

// A manager of which one exists for the whole run, reached as T::Instance(). The first one
// created registers and survives scene loads; the copy that a reloaded scene brings destroys
// its object at the end of the frame. As with SingletonMono, the slot is one per T and reads
// empty once the registered object is destroyed.
template <class T>
class SingletonMonoPersistent : public Component {
public:
    static T* Instance() { return instance_.Get(); }
    static void SetInstance(T* instance) { instance_ = instance; }

protected:
    // The creation step. A subclass that overrides it calls this first; its own work after the
    // call still runs on a doomed duplicate, which is how a second GSystem reloads the record.
    void Awake() override {
        if (instance_) {
            gameObject().scene().Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        gameObject().scene().DontDestroyOnLoad(gameObject());
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace hb
