#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/color.h"

namespace hb {

class Button;
class Image;
class RectTransform;
class Text;
class Transform;

// Small helpers for building panels in code. Positions and sizes are canvas units of the
// 1080 x 1920 reference layout; `anchor` is both the anchor and the pivot unless a pivot
// is given, so (0.5, 1) hangs an element from the middle of its parent's top edge.
struct UiPlace {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{-1.0f};  // negative: same as the anchor
};

//
// Only controls and the layers meant to swallow presses catch the pointer: every other
// picture lets a press through to what lies beneath, the game included, so a tap on a
// panel's decoration still counts as a tap on the arena.
RectTransform& UiNode(const std::string& name, Transform* parent, const UiPlace& place);
// A node that fills its parent.
RectTransform& UiFill(const std::string& name, Transform* parent);
// A picture: drawn, never the target of a press.
Image& UiImage(const std::string& name, Transform* parent, const UiPlace& place,
               const std::string& sprite, const Color& color = Color::white);
// A picture that is itself a button: the press lands on the image.
Button& UiImageButton(const std::string& name, Transform* parent, const UiPlace& place,
                      const std::string& sprite, const Color& color = Color::white);
// A picture that swallows every press on it: a modal card, so taps between its buttons
// reach nothing behind it.
Image& UiBlocker(const std::string& name, Transform* parent, const UiPlace& place,
                 const std::string& sprite, const Color& color = Color::white);
Text& UiText(const std::string& name, Transform* parent, const UiPlace& place,
             const std::string& text, int fontSize, const Color& color = Color::white,
             bool bold = true);
// A rounded button with a label; the label is a child named name + "Text".
Button& UiButton(const std::string& name, Transform* parent, const UiPlace& place,
                 const std::string& label, const Color& color);

}  // namespace hb
