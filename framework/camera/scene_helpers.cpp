/*
 * Components that do their work once at start: linking a canvas to the main camera, sizing an
 * orthographic camera, setting renderer sorting and swapping a placeholder for template copies.
 * Refesh and Set can also be called later to apply new values.
 */
#include "framework/camera/scene_helpers.h"

#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"

namespace hb {

void CanvasAutoLinkMainCamera::Start() {
    Canvas* target = canvas.Get();
    if (!target) return;
    Camera* main = Camera::main();
    mainCamera_ = main;
    // With no main camera this assigns null, replacing whatever camera the canvas had.
    target->worldCamera = mainCamera_;
}

float CameraSizeDependOnScreenSize::SizeFor(int width, int height, float minSize) {
    // 23.0625 is the size that showed the studio's arena edge to edge on a 9:16 phone,
    // scaled so that the visible width stays the same on other aspect ratios.
    if (width <= 0 || height <= 0) return minSize;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A 1080x1920 screen has aspect 0.5625 and gets 41; a 1536x2048 one has 0.75 and gets 30.75.
    // Size times aspect stays 23.0625 unless minSize is larger.
    return std::max(minSize, 23.0625f / aspect);
}

void CameraSizeDependOnScreenSize::Refesh() {
    if (Camera* c = cam.Get())
        c->orthographicSize = SizeFor(Screen::width(), Screen::height(), minSize);
}

void SetRendererLayer::Set(const std::string& name, int sortingOrder) {
    std::vector<Renderer*> renderers;
    gameObject().GetComponentsInChildren(renderers, true);
    for (Renderer* r : renderers) {
        r->sortingLayerName = name;
        r->sortingOrder = sortingOrder;
    }
}

void ReplaceWithTemplate::Start() {
    if (!enable || !templ) return;
    Transform& self = transform();
    const int copies = fracture_double ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        Instantiate(templ, self.position(), self.rotation(), self.parent());
    }
    // Reached only when the template was used; a disabled or empty one leaves the placeholder in
    // the scene.
    gameObject().scene().Destroy(gameObject());
}

}  // namespace hb
