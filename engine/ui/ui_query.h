#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hb {

class RectTransform;

// One UI element as the state dump and the automation script see it.
struct UiElementInfo {
    RectTransform* element = nullptr;
    std::string name;
    // The Text on the element, or the text of the InputField on it.
    bool hasText = false;
    std::string text;
    // Only buttons report interactable.
    bool isButton = false;
    bool interactable = false;
    // Centre of the element's rect on screen, in pixels (origin bottom-left, y up).
    glm::vec2 center{0.0f};
};

// Every UI element that is active in the hierarchy and has a non-empty name, in tree order:
// root canvases by sorting order (bottom first), then depth first by sibling order, each
// element before its children. Appends to out.
void CollectUiElements(std::vector<UiElementInfo>& out);

// The first element named `name` in that order, or false.
bool FindUiElement(std::string_view name, UiElementInfo& info);

// For `click NAME`: the screen point to tap. Fails, with a message naming the element,
// when no active element has that name or when it is a button or input field that is not
// interactable.
bool FindClickPoint(std::string_view name, glm::vec2& screen, std::string& error);

// For `type NAME TEXT`: sets the text of the input field NAME and ends its edit. Fails
// when there is no such active element, it has no input field, or the field is not
// interactable.
bool TypeIntoInputField(std::string_view name, std::string_view text, std::string& error);

}  // namespace hb
