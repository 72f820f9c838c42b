#pragma once

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_object.h"

namespace hb {

// A type that a lazily resolving singleton base can name in its log lines and in the name of
// the object it creates. The name is the type's simple name as the studio writes it, e.g.
//
//     class Jukebox : public SingletonMonoAutoCreate<Jukebox> {
//     public:
//         static constexpr const char* kTypeName = "Jukebox";
//     };
template <class T>
concept NamedSingleton = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

namespace singleton_detail {

// Destroys a scene object from inside a component's creation step, at the end of the frame.
//
// Creation steps also run outside any frame, while a scene is being built, and there the engine
// destroys at once and releases the component whose creation step is still running. Outside a
// frame the object is therefore switched off at once, so that it takes no part in the next
// frame, and removed at that frame's end.
void DestroyFromCreation(SceneObject& object);

// Destroys a scene object from inside a component's creation step at once; outside a frame it
// is switched off at once and removed at the end of the next frame, as above.
void DestroyImmediateFromCreation(SceneObject& object);

void LogMissing(std::string_view typeName);
void LogMoreThanOne(std::string_view typeName);

// Every T on an object active in the hierarchy, roots in the order they became roots and each
// tree depth first, so "the first one found" is the same on every run.
template <class T>
std::vector<T*> FindActiveComponents(const Scene& scene) {
    std::vector<T*> found;
    for (SceneObject* root : scene.roots()) root->GetComponentsInChildren(found);
    return found;
}

// The resolution shared by the two lazy bases when their slot is empty: adopt the first T in
// the scene, or create one on a new object named after the type.
template <class T>
T* FindOrCreate() {
    static_assert(NamedSingleton<T>, "a lazy singleton needs static constexpr kTypeName");
    std::string_view typeName = T::kTypeName;
    LogMissing(typeName);
    Scene& scene = Scene::Current();
    std::vector<T*> found = FindActiveComponents<T>(scene);
    if (found.size() > 1) LogMoreThanOne(typeName);
    if (!found.empty()) return found.front();
    return &scene.CreateObject(std::string(typeName)).template AddComponent<T>();
}

}  // namespace singleton_detail
}  // namespace hb
