/*
 * Maps scene names to builder functions in one table shared by the whole process.
 */
#include "engine/scene_registry.h"

#include <map>

namespace hb {
namespace {

std::map<std::string, SceneRegistry::Builder, std::less<>>& Builders() {
    static std::map<std::string, SceneRegistry::Builder, std::less<>> builders;
    return builders;
}

}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    Builders()[std::move(name)] = std::move(builder);
}

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
    auto it = Builders().find(name);
    // The pointer refers into the map and dangles after Clear.
    return it == Builders().end() ? nullptr : &it->second;
}

void SceneRegistry::Clear() {
    Builders().clear();
}

}  // namespace hb
