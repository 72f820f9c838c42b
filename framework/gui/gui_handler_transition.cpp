/*
 * Runs a panel's show or hide transition from its first event to its final status. A show
 * activates the panel, informs it and starts its auto-play elements before the motion; a hide ends
 * the elements and deactivates the panel after it. In between, the scripted kind moves the
 * canvas's children along a curve around their recorded rest placement, and the clip kind plays an
 * animator state and waits for its length. The caller must have set the status to Showing or
 * Hiding beforehand, as the calls to the panel lead back into the handler.
 */
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "framework/gui/gui_animation.h"
#include "framework/gui/gui_base.h"
#include "framework/gui/gui_handler_base.h"

namespace hb {
namespace {

// Transitions step at a steady 50 per second (of game or real time) rather than every frame.
constexpr double kStepSeconds = 0.02;

enum class Property { Position, Euler, Scale };

// One scripted style: what it changes and how far at a curve value of 1. Scale ignores the offset,
// and valid stays false for styles with no scripted motion.
struct Motion {
    Property property = Property::Position;
    glm::vec3 offset{0.0f};
    bool valid = false;
};

// The moves span the screen's width or height as the player sees it: the children are placed
// in canvas units, so the screen's pixels are converted by the canvas's scale. A window
// smaller than the reference layout would otherwise slide a panel only part of the way.
Motion MotionFor(GUIAnimShowHide anim, float canvasScale) {
    // A screen 1080 pixels wide with a canvas scale of 0.5 spans 2160 canvas units.
    const float w = static_cast<float>(Screen::width()) / canvasScale;
    const float h = static_cast<float>(Screen::height()) / canvasScale;
    switch (anim) {
        case GUIAnimShowHide::MoveHorizontal:
            return {Property::Position, {w, 0, 0}, true};
        case GUIAnimShowHide::MoveVertical:
            return {Property::Position, {0, h, 0}, true};
        case GUIAnimShowHide::RotateX:
            return {Property::Euler, {90, 0, 0}, true};
        case GUIAnimShowHide::RotateY:
            return {Property::Euler, {0, 90, 0}, true};
        case GUIAnimShowHide::RotateZ:
            return {Property::Euler, {0, 0, 90}, true};
        case GUIAnimShowHide::Zoom:
            return {Property::Scale, {0, 0, 0}, true};
        default:
            return {};
    }
}

void Apply(Transform& t, Property p, const glm::vec3& value) {
    switch (p) {
        case Property::Position:
            t.localPosition = value;
            break;
        case Property::Euler:
            t.SetLocalEulerAngles(value);
            break;
        case Property::Scale:
            t.localScale = value;
            break;
    }
}

}  // namespace

Routine GUIHandlerBase::RunGUIAnimation(bool isShowing, GUIAnimShowHide guiAnim,
                                        AnimationCurve animCurve, GUIParameter parameter) {
    if (!guiObject) co_return;
    if (isShowing) {
        // The panel is activated first, so its Show and the listeners work on an active object.
        guiObject->SetActive(true);
        if (GUIBase* panel = gui.Get()) panel->Show(parameter);
        onBeginShowing.Invoke();
        std::vector<GUIAnimation*> animations;
        guiObject->GetComponentsInChildren(animations);
        for (GUIAnimation* a : animations) {
            if (a->autoPlay) a->PlayGUIAnimation({});
        }
    } else {
        onBeginHidding.Invoke();
    }

    // Handles and not pointers, because a child can be destroyed while the routine waits between
    // steps.
    std::vector<Handle<Transform>> children;
    float duration = 0.0f;
    if (guiAnim != GUIAnimShowHide::Direct) {
        // A curve without a span cannot be played; the status stays where it is.
        if (animCurve.length() < 2) co_return;
        duration = animCurve.Duration();
        std::vector<Transform*> found;
        CollectChildren(found);
        children.assign(found.begin(), found.end());
    }

    // A type of None matches neither branch, so a hide without animation goes on to the closing
    // steps below.
    if (guiAnimType == GUIAnimationType::Scripting) {
        const Canvas* canvas = guiCanvas.Get();
        const Motion motion = MotionFor(guiAnim, canvas ? canvas->scaleFactor() : 1.0f);
        const std::vector<glm::vec3>& recorded = motion.property == Property::Position ? oPosition
                                                 : motion.property == Property::Euler ? oEulerAngles
                                                                                      : oScale;
        // Children added or removed since the panel was made: skip the motion, keep the rest.
        if (motion.valid && recorded.size() == children.size()) {
            const auto now = [this] {
                return useUnscaledTime ? Time::realtimeAsDouble() : Time::timeAsDouble();
            };
            const double begin = now();
            float elapsed = 0.0f;
            while (elapsed < duration) {
                const float v = animCurve.Evaluate(elapsed);
                for (size_t i = 0; i < children.size(); ++i) {
                    if (!children[i]) continue;
                    // A curve value of 0 is the rest placement and 1 is the full offset, so a show
                    // curve falling from 1 to 0 slides in. With a width of 1920, a child resting
                    // at x = 100 stands at 580 when the value is 0.25. Scale is multiplied
                    // instead: 1 is the rest size and 0 is nothing.
                    const glm::vec3 value = motion.property == Property::Scale
                                                ? recorded[i] * v
                                                : recorded[i] + motion.offset * v;
                    Apply(*children[i], motion.property, value);
                }
                elapsed = static_cast<float>(now() - begin);
                co_await (useUnscaledTime ? RealSeconds(kStepSeconds) : Seconds(kStepSeconds));
            }
            // The children end exactly at rest whatever the curve's last value is. A hide does
            // this too, so that the next show finds them in place; there is no wait between this
            // and the deactivation below.
            for (size_t i = 0; i < children.size(); ++i) {
                if (children[i]) Apply(*children[i], motion.property, recorded[i]);
            }
        }
    } else if (guiAnimType == GUIAnimationType::AnimationClip) {
        const std::string& clip = isShowing ? showAnimClip : hideAnimClip;
        GUIBase* panel = gui.Get();
        Animator* player = panel ? panel->animController.Get() : nullptr;
        // Without an animator, a clip name or a matching state there is no wait, and the
        // transition completes at once.
        if (player && !clip.empty() && player->HasState(clip)) {
            player->Play(clip);
            const double length = player->GetCurrentAnimatorStateInfo().length;
            co_await (useUnscaledTime ? RealSeconds(length) : Seconds(length));
        }
    }

    children.clear();
    if (isShowing) {
        // Listeners still see the status Showing here, and IsShowed() turns true only after they
        // return. A show without animation sets Showed before its events.
        onEndShowing.Invoke();
        status = GUIStatus::Showed;
        co_return;
    }
    onEndHidding.Invoke();
    ForceEndElementAnimations();
    // The base Hide leads back to this handler, which ignores it while the status is Hiding.
    if (GUIBase* panel = gui.Get()) panel->Hide(parameter);
    if (SceneObject* panel = guiObject.Get()) panel->SetActive(false);
    status = GUIStatus::Hidden;
    if (hideAction == GUIHideAction::Destroy) StartRoutine(DoDestroy());
}

}  // namespace hb
