/*
 * Creates a child object in the current scene, sets its transform relative to the parent, then
 * attaches a renderer for the mesh.
 */
#include "scenes/content/mesh_part.h"

#include <utility>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace hb {

SceneObject& MeshPart(Transform& parent, const char* name, Mesh mesh, glm::vec3 position,
                      glm::vec3 scale, const Color& color, glm::vec3 euler, const Color& emission) {
    SceneObject& part = Scene::Current().CreateObject(name, &parent);
    part.transform().localPosition = position;
    part.transform().localScale = scale;
    part.transform().SetLocalEulerAngles(euler);
    // Each call fills a fresh material; everything except name, colour and emission stays at its
    // default.
    Material m;
    m.name = name;
    m.color = color;
    m.emission = emission;
    part.AddComponent<MeshRenderer>(std::move(mesh), m);
    return part;
}

}  // namespace hb
