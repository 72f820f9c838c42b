#pragma once

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace hb {

class SceneObject;
class Transform;

// A child object showing `mesh` in one flat colour (and, for glowing parts, an emission),
// placed, scaled and turned under `parent`. The material is named after the part, so a
// look-up by name finds both.
SceneObject& MeshPart(Transform& parent, const char* name, Mesh mesh, glm::vec3 position,
                      glm::vec3 scale, const Color& color, glm::vec3 euler = glm::vec3(0.0f),
                      const Color& emission = Color::black);

}  // namespace hb
