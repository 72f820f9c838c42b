#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_registry.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "framework/utils/my_utils.h"

namespace hb {
namespace {

constexpr float kPointerRayLength = 9999.0f;
// How far in front of and behind the pointer's point the flat-world look-up reaches.
constexpr float kFlatDepth = 10000.0f;

float Share(float centre, float extent) {
    return extent > 0.0f ? centre / extent : 0.0f;
}

}  // namespace

glm::vec3 MyUtils::getAnchor(const Renderer* sprite) {
    if (!sprite) return glm::vec3(0.0f);
    const SpriteDef* def = SpriteRegistry::Find(sprite->material().texture);
    if (!def) return glm::vec3(0.0f);
    const Aabb bounds = sprite->bounds();
    // The centre relative to the object's own position is the pivot's offset; the ratio to
    // the extents does not depend on the object's scale.
    const glm::vec3 c = bounds.center() - sprite->transform().position();
    const glm::vec3 e = bounds.extents();
    return {Share(c.x, e.x) * 0.5f * static_cast<float>(def->pixels.x),
            Share(c.y, e.y) * 0.5f * static_cast<float>(def->pixels.y), 1.0f};
}

void MyUtils::ResizeSpriteToScreen(SceneObject& sprite, const Camera& camera, int fitToScreenWidth,
                                   int fitToScreenHeight) {
    Transform& t = sprite.transform();
    t.localScale = glm::vec3(1.0f);
    const Renderer* renderer = sprite.GetComponent<Renderer>();
    if (!renderer) return;
    const glm::vec3 size = renderer->bounds().size();
    const float screenW = static_cast<float>(Screen::width());
    const float screenH = static_cast<float>(Screen::height());
    if (fitToScreenWidth != 0 && size.x > 0.0f && screenH > 0.0f) {
        const float worldWidth = 2.0f * camera.orthographicSize / screenH * screenW;
        t.localScale.x = worldWidth / size.x / static_cast<float>(fitToScreenWidth);
    }
    if (fitToScreenHeight != 0 && size.y > 0.0f) {
        t.localScale.y =
            2.0f * camera.orthographicSize / size.y / static_cast<float>(fitToScreenHeight);
    }
}

RaycastHit MyUtils::GetRayCastHit() {
    RaycastHit hit;
    const Camera* camera = Camera::main();
    if (!camera) return hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), kPointerRayLength,
                          hit)) {
        return RaycastHit{};
    }
    return hit;
}

RaycastHit MyUtils::GetRayCastHit2D() {
    RaycastHit hit;
    const Camera* camera = Camera::main();
    if (!camera) return hit;
    const glm::vec2 pointer = Input::mousePosition();
    const glm::vec3 point = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
    // A cast with no direction asks what lies at the point; in a flat world that is whatever
    // covers the point's x and y, so the ray runs along the depth axis through it.
    const Ray ray{{point.x, point.y, -kFlatDepth}, {0.0f, 0.0f, 1.0f}};
    if (!Physics::Raycast(ray, 2.0f * kFlatDepth, hit)) return RaycastHit{};
    return hit;
}

}  // namespace hb
