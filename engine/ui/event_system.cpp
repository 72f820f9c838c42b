#include "engine/ui/event_system.h"

#include <array>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"

namespace hb {
namespace {

EventSystem* gCurrent = nullptr;

std::string& PendingText() {
    static std::string text;
    return text;
}

// The first raycast target among the graphics of the object; usually there is one.
Graphic* RaycastGraphicOn(const SceneObject& object) {
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && !g->IsDestroyed() && g->raycastTarget && g->enabled()) return g;
    }
    return nullptr;
}

bool Hits(const glm::mat4& toScreen, const Rect& r, glm::vec2 screen) {
    const glm::vec2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<glm::vec3, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(toScreen * glm::vec4(local[i], 0.0f, 1.0f));
    return QuadContains(corners, screen);
}

}  // namespace

EventSystem* EventSystem::current() {
    return gCurrent;
}

Graphic* EventSystem::RaycastTopmost(glm::vec2 screen) {
    Graphic* top = nullptr;
    // Drawing order, bottom first: the last hit is the one on top.
    for (const Canvas* canvas : Canvas::ActiveRootCanvases()) {
        canvas->VisitElements([&](RectTransform& rt, const glm::mat4& toScreen, const Rect& r) {
            Graphic* g = RaycastGraphicOn(rt.gameObject());
            if (g && Hits(toScreen, r, screen)) top = g;
        });
    }
    return top;
}

bool EventSystem::IsPointerOverUIObject(glm::vec2 screen) {
    return RaycastTopmost(screen) != nullptr;
}

bool EventSystem::IsPointerOverUIObject() {
    return IsPointerOverUIObject(Input::mousePosition());
}

Selectable* EventSystem::SelectableAt(glm::vec2 screen) {
    Graphic* hit = RaycastTopmost(screen);
    if (!hit) return nullptr;
    // The press bubbles up from the graphic to the nearest live selectable, so a button's
    // label or icon (when they catch presses) still presses the button.
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && !s->IsDestroyed() && s->isActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

void EventSystem::TextInput(std::string_view utf8) {
    PendingText().append(utf8);
}

Selectable* EventSystem::pressed() const {
    return pressed_.Get();
}

InputField* EventSystem::focusedField() const {
    return focused_.Get();
}

void EventSystem::SetFocusedField(InputField* field) {
    if (InputField* old = focused_.Get(); old && old != field) old->DeactivateInputField();
    focused_ = field;
}

void EventSystem::ClearFocusedField(InputField* field) {
    if (focused_.Get() == field) focused_.Reset();
}

void EventSystem::OnEnable() {
    gCurrent = this;
    // Text typed before this scene's UI existed belongs to no field of it.
    PendingText().clear();
    PendingText().reserve(64);
}

void EventSystem::OnDisable() {
    if (Selectable* s = pressed_.Get()) s->OnPointerUp();
    pressed_.Reset();
    if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::Update() {
    DeliverKeyboard();
    glm::vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown()) OnPress(pointer);
    // A press and release within one frame arrive together; the release comes second.
    if (Input::GetMouseButtonUp()) OnRelease(pointer);
}

void EventSystem::DeliverKeyboard() {
    std::string& pending = PendingText();
    if (!pending.empty()) {
        if (InputField* f = focused_.Get()) f->AppendText(pending);
        pending.clear();
    }
    // Each step re-reads the focus: a listener of the previous one may have ended the edit.
    if (InputField* f = focused_.Get(); f && Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
    if (InputField* f = focused_.Get(); f && Input::GetKeyDown(KeyCode::Return)) {
        f->DeactivateInputField();
    } else if (f && Input::GetKeyDown(KeyCode::Escape)) {
        f->CancelEdit();
    }
}

void EventSystem::OnPress(glm::vec2 screen) {
    Handle<Selectable> target = SelectableAt(screen);
    if (InputField* f = focused_.Get(); f && f != target.Get()) f->DeactivateInputField();
    // A press while another is held (a release that never arrived) lets the old one go.
    if (Selectable* old = pressed_.Get()) old->OnPointerUp();
    pressed_ = target;
    if (Selectable* s = target.Get()) s->OnPointerDown();
}

void EventSystem::OnRelease(glm::vec2 screen) {
    Handle<Selectable> released = pressed_;
    pressed_.Reset();
    Selectable* s = released.Get();
    if (!s) return;
    s->OnPointerUp();
    if (released.Get() == s && SelectableAt(screen) == s && s->IsInteractable()) {
        s->OnPointerClick();
    }
}

}  // namespace hb
