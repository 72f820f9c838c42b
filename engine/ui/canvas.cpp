#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/screen.h"

namespace hb {
namespace {

uint64_t gNextSerial = 1;

// Enabled canvases on active objects, nested ones included; a canvas joins in OnEnable and
// leaves in OnDisable, which also runs when it is destroyed, so no entry outlives its canvas.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> registry;
    return registry;
}

}  // namespace

Canvas::Canvas() : serial_(gNextSerial++) {
}

Canvas& Canvas::Create(std::string name, int order) {
    SceneObject& object = Scene::Current().CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    return canvas;
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(w / referenceResolution.x);
    float logHeight = std::log2(h / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Rect Canvas::PlacedRect() const {
    float s = scaleFactor();
    glm::vec2 size(static_cast<float>(Screen::width()) / s,
                   static_cast<float>(Screen::height()) / s);
    const RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void Canvas::ApplyPlacement() const {
    float s = scaleFactor();
    const RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
    glm::vec3 onScreen(pivot.x * static_cast<float>(Screen::width()),
                       pivot.y * static_cast<float>(Screen::height()), 0.0f);
    Transform& t = transform();
    if (!t.parent()) {
        t.localPosition = onScreen;
        t.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        t.localScale = glm::vec3(s);
        return;
    }
    // Under a plain object (a panel root, say) the canvas still takes the screen, whatever
    // that object's own placement.
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.localScale = glm::vec3(s) / glm::max(t.parent()->lossyScale(), glm::vec3(1e-6f));
    t.SetPosition(onScreen);
}

const std::vector<Canvas*>& Canvas::ActiveRootCanvases() {
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* c : Registry()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) sorted.push_back(c);
    }
    // Insertion sort: a handful of entries, and std::stable_sort may allocate a buffer.
    for (size_t i = 1; i < sorted.size(); ++i) {
        Canvas* c = sorted[i];
        size_t j = i;
        auto after = [c](const Canvas* o) {
            return o->sortingOrder > c->sortingOrder ||
                   (o->sortingOrder == c->sortingOrder && o->serial_ > c->serial_);
        };
        for (; j > 0 && after(sorted[j - 1]); --j) sorted[j] = sorted[j - 1];
        sorted[j] = c;
    }
    return sorted;
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    LateUpdate();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::LateUpdate() {
    // Setters keep the tree placed; only a new screen size or scale moves everything.
    if (!isRootCanvas()) return;
    Rect r = PlacedRect();
    float s = scaleFactor();
    if (r == laidOutRect_ && s == laidOutScale_) return;
    laidOutRect_ = r;
    laidOutScale_ = s;
    VisitElements([](const RectTransform&, const glm::mat4&, const Rect&) {});
}

}  // namespace hb
