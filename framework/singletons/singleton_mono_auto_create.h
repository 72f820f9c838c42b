#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "framework/singletons/singleton_support.h"

namespace hb {

// A manager that comes into being when first asked for: T::Instance() adopts the first T found
// in the scene, or else creates one on a new object named T::kTypeName. Either way it logs that
// the slot was empty, and logs an error when the scene holds more than one T (the others are
// left alone). The object does not survive scene loads.
template <class T>
class SingletonMonoAutoCreate : public Component {
public:
    static T* Instance() {
        if (!instance_) instance_ = singleton_detail::FindOrCreate<T>();
        return instance_.Get();
    }

protected:
    // The destruction step. Destroying any T, registered or not, empties the slot; a later read
    // then searches again and adopts a T that is still there.
    void OnDestroy() override { instance_.Reset(); }

    // The quit step, for the app to call when it quits.
    virtual void OnApplicationQuit() { instance_.Reset(); }

private:
    static inline Handle<T> instance_;
};

}  // namespace hb
