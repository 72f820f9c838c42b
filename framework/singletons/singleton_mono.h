#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

// A scene manager of which one exists, reached as T::Instance(). The slot is one per T,
// so a subclass of a subclass of SingletonMono<Base> registers as Base. The slot reads
// empty once the registered object is destroyed, so a reloaded scene's copy registers anew.
template <class T>
class SingletonMono : public Component {
public:
    // The registered one, or nullptr: for callers that go on without it.
    static T* Instance() { return instance_.Get(); }
    // The registered one, for callers that cannot go on without it. Its absence is a fault of
    // the scene's wiring, not a state of the game, so it stops the game with a message that
    // names T and the scene builder that makes it (T::kTypeName, T::kBuiltBy).
    static T& Required() {
        static_assert(SceneBuiltSingleton<T>,
                      "a required singleton needs static constexpr kTypeName and kBuiltBy");
        T* instance = instance_.Get();
        if (!instance) singleton_detail::FailMissing(T::kTypeName, T::kBuiltBy);
        return *instance;
    }
    static void SetInstance(T* instance) { instance_ = instance; }

protected:
    // The creation step. A duplicate destroys its whole object at the end of the frame and
    // leaves the registered one in place; a subclass's own creation work after calling
    // this still runs, even on the duplicate.
    void Awake() override {
        if (instance_) {
            gameObject().scene().Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace hb
