/*
 * Lets automation look up UI elements by name, list them, find where to click them and type into
 * them. Lookups go through VisitNamed, which walks the active root canvases and skips unnamed
 * elements, and Describe turns a visited element into a UiElementInfo. The click and type
 * functions build on FindUiElement, so when a name is repeated they act on the first match in tree
 * order. They write the error string only when they fail.
 */
#include "engine/ui/ui_query.h"

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace hb {
namespace {

UiElementInfo Describe(RectTransform& rt, const glm::mat4& toScreen, const Rect& r) {
    SceneObject& object = rt.gameObject();
    UiElementInfo info;
    info.element = &rt;
    info.name = object.name;
    // Text is checked first, so on an object carrying both components the InputField's text is not
    // reported.
    if (const Text* t = object.GetComponent<Text>()) {
        info.hasText = true;
        info.text = t->text;
    } else if (const InputField* f = object.GetComponent<InputField>()) {
        info.hasText = true;
        info.text = f->text();
    }
    if (const Button* b = object.GetComponent<Button>()) {
        info.isButton = true;
        info.interactable = b->interactable();
    }
    // The w of 1 makes the matrix's translation apply to the point.
    info.center = glm::vec2(toScreen * glm::vec4(r.center(), 0.0f, 1.0f));
    return info;
}

// Visits named elements in tree order until visit returns true.
template <class Visitor>
bool VisitNamed(Visitor&& visit) {
    // The callback returns nothing and so cannot stop VisitElements. After a match the rest of
    // that canvas is still walked, but this flag keeps visit from being called again, so a later
    // duplicate cannot overwrite the first result.
    bool done = false;
    for (const Canvas* canvas : Canvas::ActiveRootCanvases()) {
        canvas->VisitElements([&](RectTransform& rt, const glm::mat4& toScreen, const Rect& r) {
            if (!done && !rt.gameObject().name.empty()) done = visit(rt, toScreen, r);
        });
        if (done) return true;
    }
    return false;
}

}  // namespace

void CollectUiElements(std::vector<UiElementInfo>& out) {
    VisitNamed([&](RectTransform& rt, const glm::mat4& toScreen, const Rect& r) {
        out.push_back(Describe(rt, toScreen, r));
        return false;
    });
}

bool FindUiElement(std::string_view name, UiElementInfo& info) {
    return VisitNamed([&](RectTransform& rt, const glm::mat4& toScreen, const Rect& r) {
        if (rt.gameObject().name != name) return false;
        // Written only on a match, so a failed search leaves the caller's info as it was.
        info = Describe(rt, toScreen, r);
        return true;
    });
}

bool FindClickPoint(std::string_view name, glm::vec2& screen, std::string& error) {
    UiElementInfo info;
    if (!FindUiElement(name, info)) {
        error = "no active UI element named '" + std::string(name) + "'";
        return false;
    }
    // An element without a Selectable passes this check, so a plain label or image still yields
    // its centre.
    const Selectable* s = info.element->GetComponent<Selectable>();
    if (s && !s->IsInteractable()) {
        error = "UI element '" + std::string(name) + "' is not interactable";
        return false;
    }
    screen = info.center;
    return true;
}

bool TypeIntoInputField(std::string_view name, std::string_view text, std::string& error) {
    UiElementInfo info;
    if (!FindUiElement(name, info)) {
        error = "no active UI element named '" + std::string(name) + "'";
        return false;
    }
    InputField* field = info.element->GetComponent<InputField>();
    if (!field) {
        error = "UI element '" + std::string(name) + "' is not an input field";
        return false;
    }
    if (!field->IsInteractable()) {
        error = "input field '" + std::string(name) + "' is not interactable";
        return false;
    }
    field->SetTextAndEndEdit(text);
    return true;
}

}  // namespace hb
