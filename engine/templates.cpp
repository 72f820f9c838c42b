/*
 * Keeps a process-wide table of named object builders and runs them to create scene objects. Every
 * form of Instantiate ends in the template's build function, and a missing name or empty builder
 * is logged and then aborts, so callers always get a real reference.
 */
#include "engine/templates.h"

#include <cstdlib>
#include <map>

#include "engine/log.h"
#include "engine/scene.h"

namespace hb {
namespace {

// std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, Template, std::less<>>& Library() {
    static std::map<std::string, Template, std::less<>> library;
    return library;
}

}  // namespace

void TemplateLibrary::Register(Template templ) {
    // Copied first, because the move on the next line may empty templ.name. Registering a name
    // again replaces its template.
    std::string key = templ.name;
    Library()[key] = std::move(templ);
}

const Template* TemplateLibrary::Find(std::string_view name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : &it->second;
}

void TemplateLibrary::Clear() {
    Library().clear();
}

SceneObject& Instantiate(const Template& templ, Transform* parent) {
    if (!templ.build) {
        Log::Error("Instantiate of an empty template '" + templ.name +
                   "': register the template before the scene uses it");
        std::abort();
    }
    return templ.build(parent);
}

SceneObject& Instantiate(const Template& templ, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent) {
    SceneObject& object = Instantiate(templ, parent);
    // Set after the build, so this world placement overrides whatever the builder chose.
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    return object;
}

SceneObject& Instantiate(std::string_view templateName, Transform* parent) {
    const Template* templ = TemplateLibrary::Find(templateName);
    if (!templ) {
        Log::Error("no template named '" + std::string(templateName) +
                   "': register it with TemplateLibrary::Register first");
        std::abort();
    }
    return Instantiate(*templ, parent);
}

}  // namespace hb
