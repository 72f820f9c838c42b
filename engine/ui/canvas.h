#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace hb {

class Camera;

// How a root canvas meets the screen. Both kinds are laid out on the screen and drawn over
// the 3D view; a camera canvas names the camera it belongs to, for code that converts
// between its elements and that camera's world.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// The root of a UI tree, drawn over the 3D view. The game is laid out for a portrait
// reference resolution of 1080 x 1920 and the canvas scales that to the screen:
//
//   scaleFactor = 2 ^ lerp(log2(screenWidth / 1080), log2(screenHeight / 1920), matchWidthOrHeight)
//
// so 0 fits the width, 1 fits the height and 0.5 (the default) splits the difference evenly
// on a logarithmic scale, which keeps both a wide and a tall screen usable. The canvas's own
// rect is the screen divided by the scale factor, so elements anchored to its edges stay on
// the edges whatever the aspect ratio.
//
// A canvas placed under another canvas only groups its elements (switching it off hides
// them); only the outermost one, the root canvas, takes the screen. Root canvases stack by
// sortingOrder, higher on top; equal orders stack in order of creation.
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera canvas; an overlay may name one too and draws the same.
    Handle<Camera> worldCamera;

    Canvas();

    // A root scene object holding a RectTransform and a Canvas.
    static Canvas& Create(std::string name, int sortingOrder = 0);

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Root canvases that are active and enabled, lowest sorting order first (drawing
    // order). The list is rebuilt on each call into a buffer it reuses.
    static const std::vector<Canvas*>& ActiveRootCanvases();

    bool isRootCanvas() const;
    // Created with the canvas when its object is active; nullptr on an object that has not
    // yet been active and was made without Create.
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

    // Visits the canvas and its active elements in drawing order (a parent before its
    // children, siblings in order), placing each one first. The visitor is called as
    // visit(RectTransform&, const glm::mat4& toScreen, const Rect& rect) and must not change
    // the hierarchy. Elements below an object without a RectTransform, or below a disabled
    // nested canvas, are not drawn and not visited.
    template <class Visitor>
    void VisitElements(Visitor&& visit) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class RectTransform;
    // Puts the canvas on the screen: pivot at its share of the screen, scaled, unrotated.
    void ApplyPlacement() const;
    // The canvas rect in its own units, relative to its pivot.
    Rect PlacedRect() const;
    template <class Visitor>
    static void VisitChildren(const Transform& parent, const glm::mat4& parentToScreen,
                              const Rect& parentRect, Visitor& visit);

    uint64_t serial_;  // creation order, breaks sorting-order ties
    mutable Rect laidOutRect_{};
    mutable float laidOutScale_ = 0;
};

template <class Visitor>
void Canvas::VisitElements(Visitor&& visit) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->LayoutNode(Rect{});
    glm::mat4 toScreen = transform().localToWorldMatrix();
    visit(*rt, toScreen, r);
    VisitChildren(transform(), toScreen, r, visit);
}

template <class Visitor>
void Canvas::VisitChildren(const Transform& parent, const glm::mat4& parentToScreen,
                           const Rect& parentRect, Visitor& visit) {
    for (Transform* child : parent.children()) {
        SceneObject& object = child->gameObject();
        if (!object.activeSelf()) continue;
        RectTransform* rt = object.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) {
            continue;
        }
        Rect r = rt->LayoutNode(parentRect);
        glm::mat4 toScreen = parentToScreen * LocalMatrix(*child);
        visit(*rt, toScreen, r);
        VisitChildren(*child, toScreen, r, visit);
    }
}

}  // namespace hb
