/*
 * Plays a curve over one element by adding a scaled offset to a recorded rest placement, so values
 * do not build up from step to step. PlayGUIAnimation records the rest, Begin works out the offset
 * and timing, and Step applies the curve until the cycles are used up, when Finish either restores
 * the rest or records the end as the new one. IPlay drives Step in routine mode, and LateUpdate
 * does so otherwise while running_ is set.
 */
#include "framework/gui/gui_animation.h"

#include <any>
#include <cmath>
#include <string>

#include "engine/number_text.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"

namespace hb {
namespace {

constexpr double kStepSeconds = 0.02;

// This and IsRotation are range checks on the declared order of GUIAnimType, so a new enumerator
// placed inside either range is treated as that kind of animation.
bool IsMove(GUIAnimType t) {
    return t >= GUIAnimType::MoveHorizontal && t <= GUIAnimType::MoveToLocalPos;
}
bool IsRotation(GUIAnimType t) {
    return t >= GUIAnimType::RotateX && t <= GUIAnimType::RotateZ;
}

void ReadFlag(const GUIParameter& parameter, size_t index, bool& field) {
    if (index >= parameter.size()) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    if (const bool* b = std::any_cast<bool>(&parameter[index])) field = *b;
}

// Shortest text that reads back as the same float, as the studio's default number format.
std::string FloatText(float v) {
    char buffer[32];
    const auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

}  // namespace

void GUIAnimation::PlayGUIAnimation(const GUIParameter& parameter) {
    ReadFlag(parameter, 0, isReverseAnim);
    ReadFlag(parameter, 1, isResetPos);
    ReadFlag(parameter, 2, routineMode);
    Record();
    if (routineMode) {
        routine_ = StartRoutine(IPlay());
    } else if (Begin()) {
        // The first step runs here, so the starting value is applied without waiting for the next
        // LateUpdate.
        running_ = Step();
    }
}

void GUIAnimation::Record() {
    restPosition_ = transform().localPosition;
    restEuler_ = transform().localEulerAngles();
    restRotation_ = transform().localRotation;
    restScale_ = transform().localScale;
}

void GUIAnimation::Restore() {
    transform().localPosition = restPosition_;
    transform().localRotation = restRotation_;
    transform().localScale = restScale_;
}

bool GUIAnimation::Begin() {
    if (!Playable()) return false;
    AnimationBeginEvent.Invoke();
    switch (animType) {
        case GUIAnimType::MoveHorizontal:
            offset_ = {moveDistance, 0, 0};
            break;
        case GUIAnimType::MoveVertical:
            offset_ = {0, moveDistance, 0};
            break;
        case GUIAnimType::MoveToWorldPos:
            offset_ = transform().InverseTransformPoint(moveTo);
            break;
        case GUIAnimType::MoveToLocalPos:
            offset_ = moveTo - transform().localPosition;
            break;
        case GUIAnimType::RotateX:
            offset_ = {rotAngle, 0, 0};
            break;
        case GUIAnimType::RotateY:
            offset_ = {0, rotAngle, 0};
            break;
        case GUIAnimType::RotateZ:
            offset_ = {0, 0, rotAngle};
            break;
        default:
            offset_ = glm::vec3(0.0f);
            break;
    }
    // Loop also gets 1, and Step does not count it down, so it repeats until ForceEndAnim. Several
    // with loopCount 3 runs 3 cycles and raises each event 3 times.
    playCount_ = playType == GUIAnimPlayType::Several ? loopCount : 1;
    duration_ = animCurve.Duration();
    beginTime_ = Now();
    running_ = true;
    return true;
}

bool GUIAnimation::Step() {
    const float elapsed = static_cast<float>(Now() - beginTime_);
    if (elapsed < duration_) {
        // In reverse only the curve time runs backwards: 0.2 s into a 1 s cycle reads the curve at
        // 0.8. The true elapsed time goes along for Blink, which does not use the curve.
        ApplyAt(isReverseAnim ? duration_ - elapsed : elapsed, elapsed);
        return true;
    }
    // The exact end value is applied even when the last step overshoots the duration.
    ApplyAt(isReverseAnim ? 0.0f : duration_, duration_);
    if (playType != GUIAnimPlayType::Loop) --playCount_;
    // The next cycle counts from now, so time overshot by this one is dropped and not carried
    // over.
    beginTime_ = Now();
    AnimationEndEvent.Invoke();
    if (playCount_ > 0) {
        AnimationBeginEvent.Invoke();
        return true;
    }
    Finish();
    return false;
}

void GUIAnimation::ApplyAt(float curveTime, float elapsed) {
    const float v = animCurve.Evaluate(curveTime);
    Transform& t = transform();
    if (IsMove(animType)) {
        t.localPosition = restPosition_ + offset_ * v;
    } else if (IsRotation(animType)) {
        t.SetLocalEulerAngles(restEuler_ + offset_ * v);
    } else if (animType == GUIAnimType::Zoom) {
        // With zoomScale 1.5 and a curve value of 0.2 the element is 1.5 * 1.2 = 1.8 times its
        // rest scale.
        t.localScale = restScale_ * zoomScale * (1.0f + v);
    } else if (animType == GUIAnimType::Blink) {
        // Blinking hides by scaling to zero. With a 1 s cycle and showingPercent 0.3 the element
        // shows for the first 0.3 s; in reverse it is hidden then and shows for the rest.
        float b = elapsed < duration_ * showingPercent ? 1.0f : 0.0f;
        if (isReverseAnim) b = 1.0f - b;
        t.localScale = restScale_ * b;
    } else if (animType == GUIAnimType::ScrollInt) {
        if (Text* text = textBox.Get()) {
            const float value =
                static_cast<float>(fromInt) + v * static_cast<float>(toInt - fromInt);
            // lround rounds halves away from zero: from 10 to 20 at a curve value of 0.25 gives
            // 12.5, shown as 13.
            text->text = std::to_string(static_cast<long long>(std::lround(value)));
        }
    } else if (animType == GUIAnimType::ScrollFloat) {
        if (Text* text = textBox.Get())
            text->text = FloatText(fromFloat + v * (toFloat - fromFloat));
    }
}

void GUIAnimation::Finish() {
    running_ = false;
    if (isResetPos) {
        Restore();
    } else {
        Record();
    }
}

void GUIAnimation::LateUpdate() {
    if (!routineMode && running_) running_ = Step();
}

Routine GUIAnimation::IPlay() {
    if (!Begin()) co_return;
    while (Step()) co_await (useUnscaledTime ? RealSeconds(kStepSeconds) : Seconds(kStepSeconds));
}

void GUIAnimation::ForceEndAnim() {
    if (!Playable()) return;
    const bool wasRunning = running_;
    StopRoutine(routine_);
    running_ = false;
    if (wasRunning) AnimationEndEvent.Invoke();
    playCount_ = 0;
    if (animType == GUIAnimType::Blink) {
        // The end of a blink cycle may be its hidden part, so the rest scale is used to keep the
        // element from staying at zero size.
        transform().localScale = restScale_;
    } else if (animType != GUIAnimType::Gradient) {
        ApplyAt(isReverseAnim ? 0.0f : duration_, duration_);
    }
    Finish();
}

}  // namespace hb
