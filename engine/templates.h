#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

class SceneObject;
class Transform;

// An object template: a named builder that makes a fresh object tree under a parent.
// Templates are values, so a component can hold one in a field the way it would hold
// any other authored reference.
struct Template {
    std::string name;
    std::function<SceneObject&(Transform* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Templates known by name, registered by the scenes' content code.
class TemplateLibrary {
public:
    static void Register(Template templ);
    // The template of that name; a missing one is a content error that names itself.
    static const Template* Find(std::string_view name);
    static void Clear();
};

SceneObject& Instantiate(const Template& templ, Transform* parent = nullptr);
SceneObject& Instantiate(const Template& templ, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr);
// By name; fails loudly when nothing of that name is registered.
SceneObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);

}  // namespace hb
