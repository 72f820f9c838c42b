#include "scenes/content/bomb_model.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh.h"
#include "scenes/content/mesh_builder.h"

namespace hb {
namespace {

// The body is light so that its material sets its tone (dark slate, or a mark's colour).
constexpr Color kBodyColor{0.9f, 0.9f, 0.92f};
constexpr Color kShineColor{1.0f, 1.0f, 1.0f};
constexpr Color kCapColor{0.92f, 0.74f, 0.32f};
constexpr Color kCapRimColor{0.74f, 0.56f, 0.22f};
constexpr Color kFuseColor{0.93f, 0.86f, 0.68f};
constexpr Color kSparkColor{1.0f, 0.6f, 0.15f};

}  // namespace

void RegisterBombModel() {
    if (MeshLibrary::Contains(kBombMeshId)) return;
    MeshBuilder mb;
    mb.Ellipsoid(glm::vec3(0), glm::vec3(0.5f), 16, 12, kBodyColor, 0, 0, true);
    // A small glint towards the light makes the ball read as round from the game's camera.
    mb.Ellipsoid(glm::vec3(-0.2f, 0.26f, -0.26f), glm::vec3(0.1f, 0.07f, 0.04f), 8, 5, kShineColor);
    mb.NextSubMesh();
    mb.Frustum(glm::vec3(0, 0.4f, 0), 0.19f, 0.17f, 0.1f, 10, kCapRimColor);
    mb.Frustum(glm::vec3(0, 0.5f, 0), 0.15f, 0.13f, 0.07f, 10, kCapColor);
    // The fuse curls up and away in short tilted pieces.
    glm::vec3 at(0, 0.56f, 0);
    for (int i = 0; i < 4; ++i) {
        const float tilt = 0.25f + 0.2f * static_cast<float>(i);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
        m = glm::rotate(m, tilt, glm::vec3(0, 0, 1));
        mb.SetTransform(m);
        mb.Frustum(glm::vec3(0), 0.035f, 0.032f, 0.07f, 6, kFuseColor);
        at += glm::vec3(-std::sin(tilt), std::cos(tilt), 0) * 0.065f;
    }
    mb.ResetTransform();
    mb.Ellipsoid(at, glm::vec3(0.05f), 6, 4, kSparkColor);
    MeshLibrary::Register(std::string(kBombMeshId), mb.Finish());
}

}  // namespace hb
