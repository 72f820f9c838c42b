#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace hb {

class Canvas;

// An axis-aligned rectangle: x and y are its minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rects is in both.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The layout of a UI element inside its parent's rect, next to the object's Transform.
//
// The hierarchy is the Transform's, and so are the element's scale and rotation: a tween of
// localScale or localRotation simply works. The Transform's localPosition is kept equal to
// "pivot relative to the parent's pivot, in the parent's units", so under a root Canvas the
// Transform's world space is the screen in pixels (origin bottom-left, y up) and
// Transform::position() of a UI element is its pivot on screen.
//
// The anchored position is the stored truth while the Transform is not moved from outside.
// When something else writes the Transform's localPosition (a position tween, SetPosition,
// SetParent keeping the world position), the next read through this class adopts that
// placement and derives the anchored position from it. Every setter here updates the
// Transforms of this element and its descendants before it returns, because a parent's new
// size moves its anchored children; only a change of the screen waits for the canvas's next
// read or the end of the frame.
//
// A new element sits at anchored position (0, 0) with size 100 x 100 and centred anchors and
// pivot; whatever local position its Transform had before is replaced.
class RectTransform final : public Component {
public:
    RectTransform() = default;

    // A new scene object with a RectTransform, under parent (usually another UI element).
    static RectTransform& Create(std::string name, Transform* parent);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, anchorMax_); }
    void SetAnchorMax(glm::vec2 anchor) { SetAnchors(anchorMin_, anchor); }
    // Keeps the anchored position and size delta, so the rect follows the new anchors.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);
    // Size minus the size of the anchor rect: equals the size for point anchors.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    // Offset of the pivot from the anchor reference point, in the parent's units.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // Corners relative to the anchors: lower-left minus the anchor rect's lower-left, and
    // upper-right minus its upper-right. Stretched panels are set up with these.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);

    // Sets the size in local units whatever the anchors, by adjusting the size delta.
    void SetSize(glm::vec2 size);
    // Anchors on the parent's corners with no offsets: the element covers its parent.
    void StretchToParent();

    // The rect in local units, relative to the pivot (so a centred pivot gives a rect
    // centred on the origin).
    Rect rect() const;

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;
    // The screen-pixel bounding box of the corners (the rect itself when not rotated).
    Rect GetScreenRect() const;
    // The pivot in screen pixels; setting it moves the element there.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& screen);
    // Whether the screen point lies on the element's rect as drawn (scale and rotation
    // included; a rect turned edge-on or scaled to nothing contains nothing).
    bool ContainsScreenPoint(glm::vec2 screen) const;

    RectTransform* parentRectTransform() const;
    // The root canvas this element is drawn on, or nullptr when it is on none.
    Canvas* canvas() const;

    // Layout steps used by the canvas walk; most callers want the accessors above.
    // LayoutNode places this element in parentRect (a root canvas places itself on the
    // screen instead) and returns its own rect.
    Rect LayoutNode(const Rect& parentRect) const;
    // Brings the chain from the root canvas down to this element up to date; returns the rect.
    Rect LayoutChain() const;

private:
    Rect RectIn(const Rect& parentRect) const;
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    Rect ParentRect() const;
    // The root canvas on this object, which then drives the placement.
    Canvas* DrivingCanvas() const;
    void Place(const Rect& parentRect) const;
    // Wraps a change of the layout fields: settles the current placement first, then
    // re-places this element and its subtree.
    template <class F>
    void Change(F&& change);
    static void LayoutChildrenOf(const Transform& node, const Rect& nodeRect);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // Placement state, refreshed by const reads: the Transform may have been moved since.
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec2 writtenLocal_{0.0f};  // localPosition.xy as this class last wrote it
    mutable bool placed_ = false;
};

// Whether p lies within the xy projection of four corners in the order GetWorldCorners gives.
bool QuadContains(const std::array<glm::vec3, 4>& corners, glm::vec2 p);

// Transform's own local matrix, for walks that carry the parent's world matrix down.
glm::mat4 LocalMatrix(const Transform& transform);

}  // namespace hb
