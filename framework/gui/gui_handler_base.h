#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/templates.h"
#include "engine/ui/ui_event.h"
#include "framework/gui/gui_types.h"
#include "framework/tween/animation_curve.h"

namespace hb {

class Camera;
class Canvas;
class GUIBase;
class SceneObject;
class Transform;

// Owns one panel: clones it from its template on first use under the "GUIRoot" object, shows
// and hides it with a scripted or clip transition, and raises events around each transition.
//
// Status: Invalid -> (Init) Ready -> (Show) Showing -> Showed -> (Hide) Hiding -> Hidden. A
// Show during Hiding, or a Hide during Showing, stops the running transition and starts the
// opposite one from where the children are. With the Destroy hide action the panel is
// destroyed shortly after it hides, and the next Show clones it again.
class GUIHandlerBase : public Component {
public:
    Template panelTemplate;
    std::string guiName;
    Handle<Camera> guiCamera;
    GUIAnimationType guiAnimType = GUIAnimationType::None;
    GUIAnimShowHide showAnim = GUIAnimShowHide::Direct;
    GUIAnimShowHide hideAnim = GUIAnimShowHide::Direct;
    AnimationCurve showCurve;
    AnimationCurve hideCurve;
    std::string showAnimClip;  // state names on the panel's animator; empty for none
    std::string hideAnimClip;
    GUIHideAction hideAction = GUIHideAction::Disable;
    // Transitions step in real time instead of game time, so a panel shown while the game
    // is paused (time scale 0) still slides in and out.
    bool useUnscaledTime = false;
    GUIStatus status = GUIStatus::Invalid;

    Handle<SceneObject> guiObject;
    Handle<GUIBase> gui;
    Handle<Canvas> guiCanvas;
    Handle<SceneObject> rootGUI;
    RoutineHandle showingGUI;
    RoutineHandle hiddingGUI;
    // Rest placement of each direct child of the canvas that has a rect, in child order.
    std::vector<glm::vec3> oPosition;
    std::vector<glm::vec3> oEulerAngles;
    std::vector<glm::vec3> oScale;

    UiEvent<> onBeginShowing;
    UiEvent<> onEndShowing;
    UiEvent<> onBeginHidding;
    UiEvent<> onEndHidding;

    bool Init();
    // Clones and wires the panel; null (logged) when it cannot.
    virtual SceneObject* InitExc();
    virtual bool Show(const GUIParameter& parameter);
    virtual bool Show_NoAnim(const GUIParameter& parameter);
    virtual void Hide(const GUIParameter& parameter);
    virtual void Hide_NoAnim(const GUIParameter& parameter);

    bool IsShowed() const { return status == GUIStatus::Showed; }
    // Sliding in or out: a press aimed at one of its buttons now may land elsewhere.
    bool InTransition() const {
        return status == GUIStatus::Showing || status == GUIStatus::Hiding;
    }
    template <class T>
    T* GetGUI() const {
        return dynamic_cast<T*>(gui.Get());
    }

protected:
    void OnEnable() override;
    // The handler's type as log lines name it.
    virtual std::string TypeName() const { return "GUIHandlerBase"; }

private:
    bool ShowFrom(const GUIParameter& parameter, bool animate);
    void ShowDirect(const GUIParameter& parameter);
    void Link(GUIBase& panel);
    void Unlink();
    void RecordChildren();
    void CollectChildren(std::vector<Transform*>& out) const;
    void StartTransition(bool isShowing, const GUIParameter& parameter);
    Routine RunGUIAnimation(bool isShowing, GUIAnimShowHide guiAnim, AnimationCurve animCurve,
                            GUIParameter parameter);
    Routine DoDestroy();
    void ForceEndElementAnimations();
};

}  // namespace hb
