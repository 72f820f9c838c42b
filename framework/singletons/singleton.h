#pragma once

#include <memory>

namespace hb {

// A plain (non-component) object of which one exists, created by its parameterless constructor
// on the first read of T::Instance() and kept for the rest of the run. The first read is not
// guarded against other threads: read it first on the main thread.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (instance_ == nullptr) instance_ = std::make_unique<T>();
        return instance_.get();
    }

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace hb
