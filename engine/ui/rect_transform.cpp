/*
 * Turns anchors, pivot and size delta into a rect and into the Transform's localPosition. Layout
 * runs from the top down: LayoutChain climbs to the root canvas or the topmost RectTransform, then
 * LayoutNode places each element on the way back and hands its rect to the next. Setters go
 * through Change, which settles the old placement, alters the fields and lays out the subtree
 * again. Place is where a position written from outside is noticed and adopted.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene.h"
#include "engine/ui/canvas.h"

namespace hb {

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
           glm::scale(glm::mat4(1.0f), t.localScale);
}

bool QuadContains(const std::array<glm::vec3, 4>& corners, glm::vec2 p) {
    // Under an affine placement the corners form a parallelogram; a point is inside when it
    // is on the same side of every edge, whichever way the corners wind (mirrored scales).
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = glm::vec2(corners[i]);
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // The cross product of the diagonals is twice the signed area, and its sign gives the winding.
    // Corners (0,0), (0,2), (2,2), (2,0) give -8: area 4, clockwise.
    float area = cross(c[2] - c[0], c[3] - c[1]);
    if (std::abs(area) < 1e-6f) return false;  // edge-on or scaled to nothing
    for (int i = 0; i < 4; ++i) {
        float side = cross(c[(i + 1) % 4] - c[i], p - c[i]);
        // A point exactly on an edge has side 0 and counts as inside.
        if (side * area < 0) return false;
    }
    return true;
}

RectTransform& RectTransform::Create(std::string name, Transform* parent) {
    SceneObject& object = Scene::Current().CreateObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The outermost canvas is the root one; nested canvases only group their elements.
    for (const RectTransform* rt = this; rt; rt = rt->parentRectTransform()) {
        if (Canvas* c = rt->GetComponent<Canvas>()) found = c;
    }
    return found;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    // In a parent 800 wide, anchors 0 and 1 with a size delta of -20 give a width of 780; a pivot
    // of 0.5 then puts the left edge at -390.
    glm::vec2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
    // spanning -400 to 400, the reference is -200.
    return parentRect.min() + parentRect.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = parentRectTransform();
    // An element outside any UI parent is laid out in an empty rect at the parent's origin.
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    if (Canvas* c = DrivingCanvas()) return c->PlacedRect();
    return RectIn(ParentRect());
}

void RectTransform::Place(const Rect& parentRect) const {
    glm::vec2 reference = AnchorReference(parentRect);
    glm::vec3& local = transform().localPosition;
    // Exact comparison works because writtenLocal_ is copied back from the Transform after each
    // write. Without placed_, the first layout would adopt whatever position the Transform started
    // with.
    if (placed_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y)) {
        // Moved from outside since the last placement: that placement wins.
        anchoredPosition_ = glm::vec2(local) - reference;
    }
    // Only x and y belong to the layout; z stays as it was set.
    local.x = reference.x + anchoredPosition_.x;
    local.y = reference.y + anchoredPosition_.y;
    writtenLocal_ = glm::vec2(local);
    placed_ = true;
}

Rect RectTransform::LayoutNode(const Rect& parentRect) const {
    if (Canvas* c = DrivingCanvas()) {
        c->ApplyPlacement();
        return c->PlacedRect();
    }
    Place(parentRect);
    return RectIn(parentRect);
}

Rect RectTransform::LayoutChain() const {
    if (DrivingCanvas()) return LayoutNode(Rect{});
    const RectTransform* parent = parentRectTransform();
    // The parent is placed first, since this element's reference point depends on the parent's
    // rect.
    return LayoutNode(parent ? parent->LayoutChain() : Rect{});
}

void RectTransform::LayoutChildrenOf(const Transform& node, const Rect& nodeRect) {
    for (Transform* child : node.children()) {
        if (const RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) {
            LayoutChildrenOf(*child, rt->LayoutNode(nodeRect));
        } else {
            // A plain Transform has no rect to pass on, but UI elements may still lie below it, so
            // the walk continues.
            LayoutChildrenOf(*child, Rect{});
        }
    }
}

template <class F>
void RectTransform::Change(F&& change) {
    if (DrivingCanvas()) {
        // The canvas overrides its own placement; its children still follow the change.
        change(Rect{});
        LayoutChildrenOf(transform(), LayoutNode(Rect{}));
        return;
    }
    const RectTransform* parent = parentRectTransform();
    Rect parentRect = parent ? parent->LayoutChain() : Rect{};
    // An outside move must be adopted while the old anchors and pivot still hold. Left until after
    // the change, it would be measured from the wrong reference, or would overwrite a newly set
    // anchored position.
    Place(parentRect);
    change(parentRect);
    LayoutChildrenOf(transform(), LayoutNode(parentRect));
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Change([&](const Rect&) {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    // The anchored position stays, so the rect shifts: with point anchors and width 100, going
    // from pivot 0.5 to 0 moves it 50 to the right.
    Change([&](const Rect&) { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    Change([&](const Rect&) { sizeDelta_ = sizeDelta; });
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    Change([&](const Rect&) { anchoredPosition_ = position; });
}

glm::vec2 RectTransform::anchoredPosition() const {
    LayoutChain();
    return anchoredPosition_;
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(glm::vec2 offset) {
    // Measured before Change, because the callback alters the fields offsetMin is computed from.
    glm::vec2 shift = offset - offsetMin();
    Change([&](const Rect&) {
        sizeDelta_ -= shift;
        // Keeps the opposite corner still. With size 100 and pivot 0.5, moving the offset from -50
        // to -30 gives size 80 and position 10, so offsetMax remains 50.
        anchoredPosition_ += shift * (glm::vec2(1.0f) - pivot_);
    });
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 shift = offset - offsetMax();
    Change([&](const Rect&) {
        sizeDelta_ += shift;
        anchoredPosition_ += shift * pivot_;
    });
}

void RectTransform::SetSize(glm::vec2 size) {
    Change([&](const Rect& parentRect) {
        // Inverts RectIn: width 300 in a parent 800 wide with anchors 0 and 1 needs a size delta
        // of -500.
        sizeDelta_ = size - parentRect.size() * (anchorMax_ - anchorMin_);
    });
}

void RectTransform::StretchToParent() {
    Change([&](const Rect&) {
        anchorMin_ = glm::vec2(0.0f);
        anchorMax_ = glm::vec2(1.0f);
        sizeDelta_ = glm::vec2(0.0f);
        anchoredPosition_ = glm::vec2(0.0f);
    });
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
    // Must come before the world matrix is read, as it may rewrite local positions along the
    // chain.
    Rect r = LayoutChain();
    glm::mat4 world = transform().localToWorldMatrix();
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(world * glm::vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::GetScreenRect() const {
    std::array<glm::vec3, 4> c;
    GetWorldCorners(c);
    // Starts from a real corner; starting from zero would stretch the box to the screen origin.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec3 RectTransform::position() const {
    LayoutChain();
    return transform().position();
}

void RectTransform::SetPosition(const glm::vec3& screen) {
    // Brings the ancestors up to date before the move, and makes sure this element has been placed
    // once; otherwise the layout below would overwrite the new position instead of adopting it.
    LayoutChain();
    transform().SetPosition(screen);
    // Adopt at once; the children sit relative to this pivot and need nothing.
    LayoutChain();
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    std::array<glm::vec3, 4> c;
    GetWorldCorners(c);
    return QuadContains(c, screen);
}

}  // namespace hb
