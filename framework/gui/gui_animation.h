#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui/ui_event.h"
#include "framework/gui/gui_types.h"
#include "framework/tween/animation_curve.h"

namespace hb {

class Text;

// Animates one UI element along a curve: a move, a turn, a zoom, a blink or a counting text,
// once, several times or until stopped. Auto-play elements start when their panel shows and
// are ended when it hides.
//
// It runs either as a timed routine stepping 50 times a second of game time (or of real time),
// or (the default) once per frame after the per-frame updates; both apply the same values.
class GUIAnimation : public Component {
public:
    bool autoPlay = false;
    GUIAnimType animType = GUIAnimType::None;
    float moveDistance = 0.0f;
    glm::vec3 moveTo{0.0f};
    float rotAngle = 0.0f;  // degrees
    float zoomScale = 1.0f;
    float showingPercent = 0.5f;  // visible share of a blink cycle
    int fromInt = 0, toInt = 0;
    float fromFloat = 0.0f, toFloat = 0.0f;
    Handle<Text> textBox;
    AnimationCurve animCurve;
    GUIAnimPlayType playType = GUIAnimPlayType::Once;
    int loopCount = 1;
    bool isReverseAnim = false;
    bool isResetPos = true;
    bool routineMode = false;
    // Runs in real time instead of game time, for an element on a panel shown during a pause.
    bool useUnscaledTime = false;

    UiEvent<> AnimationBeginEvent;
    UiEvent<> AnimationEndEvent;

    // Optional booleans: [0] isReverseAnim, [1] isResetPos, [2] routineMode; an entry that is
    // missing or not a bool leaves its field as it is.
    void PlayGUIAnimation(const GUIParameter& parameter);
    void ForceEndAnim();

    bool running() const { return running_; }
    int playCount() const { return playCount_; }

protected:
    void LateUpdate() override;

private:
    double Now() const { return useUnscaledTime ? Time::realtimeAsDouble() : Time::timeAsDouble(); }
    bool Playable() const { return animType != GUIAnimType::None && animCurve.length() >= 2; }
    // Starts the first cycle; false when there is nothing to play.
    bool Begin();
    // One step; false once the last cycle has ended.
    bool Step();
    void ApplyAt(float curveTime, float elapsed);
    void ApplyEnd();
    void Finish();
    void Record();
    void Restore();
    Routine IPlay();

    glm::vec3 restPosition_{0.0f}, restEuler_{0.0f}, restScale_{1.0f};
    // Restored as it was: a round trip through Euler angles would not be exact.
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offset_{0.0f};
    float duration_ = 0.0f;
    double beginTime_ = 0.0;
    int playCount_ = 0;
    bool running_ = false;
    RoutineHandle routine_;
};

}  // namespace hb
