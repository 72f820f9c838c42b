#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Graphic;
class InputField;
class Selectable;

// Routes the pointer to the UI. A press goes to the topmost raycast target under the
// pointer (higher canvas sorting orders above lower, later siblings above earlier ones,
// children above their parent) and from there to the nearest Selectable on it or above it
// in the hierarchy; a Button clicks when the press is released over that same button while
// it is interactable and active. Texts, and images with raycastTarget off, let presses
// through; an image with raycastTarget on catches them even when fully transparent.
//
// One EventSystem per scene; it reads the frame's input snapshot in its Update. It runs at
// an execution order before the game managers, so a click's effects (a panel closed, a
// button disabled) are in place before game code reads the same frame's input.
// IsPointerOverUIObject does not depend on that order: it casts afresh when asked, so it
// sees the UI as it is at that moment.
class EventSystem final : public Component {
public:
    static constexpr int kExecutionOrder = ExecutionOrder::Game - 100;

    // The enabled event system of the scene, or nullptr.
    static EventSystem* current();

    // Whether the pointer (or the given screen point) is over any raycast target of an
    // active canvas. Needs no EventSystem.
    static bool IsPointerOverUIObject();
    static bool IsPointerOverUIObject(glm::vec2 screen);
    // The topmost raycast target at a screen point, or nullptr.
    static Graphic* RaycastTopmost(glm::vec2 screen);
    // The selectable a press at this point would go to, or nullptr.
    static Selectable* SelectableAt(glm::vec2 screen);

    // Text typed on the keyboard, UTF-8. The app calls this as text arrives; the focused
    // input field receives it in the next frame, before that frame's Backspace and Return.
    static void TextInput(std::string_view utf8);

    // The selectable pressed and not yet released, if any.
    Selectable* pressed() const;
    InputField* focusedField() const;
    // Called by InputField as it takes or loses the focus.
    void SetFocusedField(InputField* field);
    void ClearFocusedField(InputField* field);

    int ExecutionOrder() const override { return kExecutionOrder; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DeliverKeyboard();
    void OnPress(glm::vec2 screen);
    void OnRelease(glm::vec2 screen);

    Handle<Selectable> pressed_;
    Handle<InputField> focused_;
};

}  // namespace hb
