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

// A scene manager that says which scene builder makes it, for the message when it is missing.
template <class T>
concept SceneBuiltSingleton = NamedSingleton<T> && requires {
    { T::kBuiltBy } -> std::convertible_to<std::string_view>;
};

namespace singleton_detail {

void LogMissing(std::string_view typeName);
// The end of a required lookup that found nothing; names the builder that should have made it.
[[noreturn]] void FailMissing(std::string_view typeName, std::string_view builtBy);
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
