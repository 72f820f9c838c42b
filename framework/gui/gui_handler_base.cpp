/*
 * Creates one panel from its template and moves it through its statuses. Show and Hide check the
 * status, set the new one and start a transition routine, which sets the final status when it
 * ends; a show without animation skips the routine. Init records the children's rest placement,
 * which the scripted transitions work from and return to. The panel and handler point at each
 * other through Link, and a destroyed panel sets the status back to Invalid so that the next show
 * builds it again.
 */
#include "framework/gui/gui_handler_base.h"

#include <exception>
#include <stdexcept>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/gui/gui_animation.h"
#include "framework/gui/gui_base.h"

namespace hb {
namespace {

// Handlers find their common parent by this name, and the first one that needs it creates it.
constexpr const char* kRootName = "GUIRoot";

// Relies on the declared order of GUIStatus: the statuses of an existing panel must stay between
// Ready and Hidden, with Invalid outside.
bool Exists(GUIStatus s) {
    return s >= GUIStatus::Ready && s <= GUIStatus::Hidden;
}

}  // namespace

bool GUIHandlerBase::Init() {
    if (status != GUIStatus::Invalid) return true;
    try {
        if (InitExc()) {
            status = GUIStatus::Ready;
            // Recorded before a transition can move the children, since these values are later
            // taken as their resting place.
            RecordChildren();
        }
        // Clip transitions play the animator's states of the same names, so there is nothing
        // to register for them.
        return true;
    } catch (const std::exception& e) {
        Log::Error("Init GUI panel - Init " + TypeName() + "Exception - " + e.what());
        return false;
    }
}

SceneObject* GUIHandlerBase::InitExc() {
    try {
        Scene& scene = gameObject().scene();
        SceneObject* root = scene.Find(kRootName);
        if (!root) root = &scene.CreateObject(kRootName);
        rootGUI = root;
        // The throw is caught below, so a missing template ends as a log line and a null result,
        // with the status left Invalid.
        if (!panelTemplate)
            throw std::runtime_error("the panel template of " + TypeName() +
                                     " is not set; give it one in the scene");
        SceneObject& clone = Instantiate(panelTemplate, &root->transform());
        guiObject = clone;
        gui = clone.GetComponentInChildren<GUIBase>(true);
        if (GUIBase* panel = gui.Get()) Link(*panel);
        guiCanvas = clone.GetComponentInChildren<Canvas>(true);
        if (Canvas* canvas = guiCanvas.Get()) {
            canvas->renderMode = RenderMode::ScreenSpaceOverlay;
            canvas->worldCamera = guiCamera;
        }
        return &clone;
    } catch (const std::exception& e) {
        Log::Error(std::string("Error:") + e.what());
        return nullptr;
    }
}

// Links the panel again when the handler is enabled after the clone was made; before that there is
// nothing to link.
void GUIHandlerBase::OnEnable() {
    GUIBase* panel = gui.Get();
    if (!guiObject || !panel) return;
    Unlink();
    Link(*panel);
}

// Clears all listeners on the four events before adding the panel's hooks, so that linking twice
// does not run a hook twice. Listeners added by other code before this call are lost as well.
void GUIHandlerBase::Link(GUIBase& panel) {
    panel.handler = this;
    onBeginShowing.RemoveAllListeners();
    onEndShowing.RemoveAllListeners();
    onBeginHidding.RemoveAllListeners();
    onEndHidding.RemoveAllListeners();
    // The listeners hold a handle and not a reference, because the panel can be destroyed while
    // the events still hold them.
    Handle<GUIBase> p(panel);
    onBeginShowing.AddListener([p] {
        if (p) p->OnBeginShowing();
    });
    onEndShowing.AddListener([p] {
        if (p) p->OnEndShowing();
    });
    onBeginHidding.AddListener([p] {
        if (p) p->OnBeginHidding();
    });
    onEndHidding.AddListener([p] {
        if (p) p->OnEndHidding();
    });
}

void GUIHandlerBase::Unlink() {
    if (GUIBase* panel = gui.Get()) panel->handler.Reset();
    onBeginShowing.RemoveAllListeners();
    onEndShowing.RemoveAllListeners();
    onBeginHidding.RemoveAllListeners();
    onEndHidding.RemoveAllListeners();
}

// Both the recording and the transition use this filter, so that index i means the same child in
// each. Without a canvas the result is empty.
void GUIHandlerBase::CollectChildren(std::vector<Transform*>& out) const {
    out.clear();
    Canvas* canvas = guiCanvas.Get();
    if (!canvas) return;
    for (Transform* child : canvas->transform().children()) {
        if (child->gameObject().GetComponent<RectTransform>()) out.push_back(child);
    }
}

void GUIHandlerBase::RecordChildren() {
    std::vector<Transform*> children;
    CollectChildren(children);
    oPosition.clear();
    oEulerAngles.clear();
    oScale.clear();
    for (Transform* c : children) {
        oPosition.push_back(c->localPosition);
        oEulerAngles.push_back(c->localEulerAngles());
        oScale.push_back(c->localScale);
    }
}

bool GUIHandlerBase::Show(const GUIParameter& parameter) {
    return ShowFrom(parameter, true);
}

bool GUIHandlerBase::Show_NoAnim(const GUIParameter& parameter) {
    return ShowFrom(parameter, false);
}

bool GUIHandlerBase::ShowFrom(const GUIParameter& parameter, bool animate) {
    if (status == GUIStatus::Invalid) Init();
    // A failed Init leaves the status Invalid, and the show is refused here.
    if (!Exists(status)) {
        Log::Error("Invalid status!");
        return false;
    }
    switch (status) {
        case GUIStatus::Hiding:
            // Both routines would otherwise write to the same children, and the old one would
            // still set the status to Hidden at its end.
            StopRoutine(hiddingGUI);
            status = GUIStatus::Showing;
            StartTransition(true, parameter);
            break;
        case GUIStatus::Ready:
        case GUIStatus::Hidden:
            if (animate && guiAnimType != GUIAnimationType::None) {
                status = GUIStatus::Showing;
                StartTransition(true, parameter);
            } else {
                ShowDirect(parameter);
            }
            break;
        default:  // already showing or shown
            break;
    }
    return true;
}

void GUIHandlerBase::ShowDirect(const GUIParameter& parameter) {
    // Set before the panel is told: GUIBase::Show calls back into this handler, and with the
    // status still Ready or Hidden that call would start another show.
    status = GUIStatus::Showed;
    if (SceneObject* panel = guiObject.Get()) panel->SetActive(true);
    if (GUIBase* panel = gui.Get()) panel->Show(parameter);
    onBeginShowing.Invoke();
    onEndShowing.Invoke();
}

void GUIHandlerBase::Hide(const GUIParameter& parameter) {
    if (!guiObject) return;
    switch (status) {
        // A panel that was created but not yet shown can be hidden too, and ends as Hidden.
        case GUIStatus::Ready:
        case GUIStatus::Showed:
            // Set before the routine starts, since the routine sets the final status itself. It
            // also makes the Hide that the panel sends back at the end of the transition do
            // nothing.
            status = GUIStatus::Hiding;
            StartTransition(false, parameter);
            break;
        case GUIStatus::Showing:
            StopRoutine(showingGUI);
            status = GUIStatus::Hiding;
            StartTransition(false, parameter);
            break;
        case GUIStatus::Invalid:
            Log::Error("Invalid status!");
            break;
        default:  // already hiding or hidden
            break;
    }
}

void GUIHandlerBase::Hide_NoAnim(const GUIParameter& parameter) {
    Hide(parameter);
}

// The routine takes its curve and parameter by value because it outlives this call, and a
// reference could dangle after its first wait. The handle is kept so that an opposite request can
// stop it.
void GUIHandlerBase::StartTransition(bool isShowing, const GUIParameter& parameter) {
    RoutineHandle h = StartRoutine(RunGUIAnimation(isShowing, isShowing ? showAnim : hideAnim,
                                                   isShowing ? showCurve : hideCurve, parameter));
    (isShowing ? showingGUI : hiddingGUI) = h;
}

void GUIHandlerBase::ForceEndElementAnimations() {
    SceneObject* panel = guiObject.Get();
    if (!panel) return;
    std::vector<GUIAnimation*> animations;
    panel->GetComponentsInChildren(animations);
    for (GUIAnimation* a : animations) a->ForceEndAnim();
}

Routine GUIHandlerBase::DoDestroy() {
    if (!guiObject) co_return;
    co_await (useUnscaledTime ? RealSeconds(0.02) : Seconds(0.02));
    // The panel may have been destroyed during the wait, so it is looked up again.
    if (SceneObject* panel = guiObject.Get()) gameObject().scene().Destroy(*panel);
    guiObject.Reset();
    gui.Reset();
    guiCanvas.Reset();
    // Sends the next show through Init, which clones the panel and records its children afresh.
    status = GUIStatus::Invalid;
}

}  // namespace hb
