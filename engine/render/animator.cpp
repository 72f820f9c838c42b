/*
 * Moves playheads through the states of a shared controller and reports where they stand; no pose
 * is computed here. Playback calls and state queries run Bind first, so a swapped controller is
 * picked up before a stored state index is used. Play and CrossFade turn a name into an index with
 * ResolveState, then set the playheads with EnterState. Update advances the current playhead and,
 * during a fade, the one being left. The parameter functions work on a separate list that playback
 * does not touch.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace hb {

// Carries the playhead over by state name, since indices differ between controllers, and rescales
// the time: 1.5 s into a 2 s state becomes 3 s when the new state lasts 4 s. A running fade is
// dropped because its source index belongs to the old controller.
void Animator::Bind() const {
    if (runtimeAnimatorController == bound_) return;
    const AnimatorController* next = runtimeAnimatorController.get();
    int state = -1;
    double seconds = 0;
    if (next && bound_ && current_.state >= 0) {
        const AnimatorState& old = bound_->states()[current_.state];
        state = next->FindStateIndex(old.name);
        // A zero old length would divide by zero, so such a state resumes at 0 seconds.
        if (state >= 0 && old.length > 0) {
            seconds = current_.seconds / old.length * next->states()[state].length;
        }
    }
    if (next && state < 0) state = next->defaultStateIndex();
    // Must follow the lookup above: until this assignment bound_ keeps the old controller, and the
    // state read from it, alive.
    bound_ = runtimeAnimatorController;
    current_ = {state, seconds};
    fadeFrom_ = {};
    fadeDuration_ = 0;
    fadeElapsed_ = 0;
}

int Animator::ResolveState(std::string_view stateName) const {
    Bind();
    if (!bound_) {
        // The flag is not cleared again, so each animator warns about this once.
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Log::Warning("Animator on '" + gameObject().name +
                         "' has no controller; cannot play '" + std::string(stateName) + "'");
        }
        return -1;
    }
    int state = bound_->FindStateIndex(stateName);
    // Ask only after a failed lookup, because the call records the name as reported.
    if (state < 0 && bound_->FirstReportOfMissing(stateName)) {
        Log::Warning("Animator on '" + gameObject().name + "': controller '" + bound_->name() +
                     "' has no state '" + std::string(stateName) + "'; keeping the current state");
    }
    return state;
}

// Expects a valid index into the bound controller, as ResolveState returns. The start time is a
// fraction of the length: 0.5 in a 3 s state starts at 1.5 s. With nothing playing there is no
// source to fade from, so the state starts at full weight.
void Animator::EnterState(int state, float normalizedTime, float fadeSeconds) {
    if (fadeSeconds > 0 && current_.state >= 0) {
        // Copied before current_ is overwritten below. If a fade is already running, its target
        // becomes the new source and its older source is dropped.
        fadeFrom_ = current_;
        fadeDuration_ = fadeSeconds;
    } else {
        fadeFrom_ = {};
        fadeDuration_ = 0;
    }
    fadeElapsed_ = 0;
    current_ = {state, static_cast<double>(normalizedTime) * bound_->states()[state].length};
}

void Animator::Play(std::string_view stateName) {
    Play(stateName, -1, 0.0f);
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    int state = ResolveState(stateName);
    // The zero fade time also ends any fade in progress.
    if (state >= 0) EnterState(state, std::max(0.0f, normalizedTime), 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    int state = ResolveState(stateName);
    if (state < 0 || state == current_.state) return;
    EnterState(state, 0.0f, seconds);
}

// At 3 s into a 2 s state this gives 1.5 when looping and 1 when not. The cap is applied here, not
// to the playhead, which keeps counting. The returned name points into the controller's own
// string.
AnimatorStateInfo Animator::Info(const Playhead& p) const {
    if (!bound_ || p.state < 0) return {};
    const AnimatorState& s = bound_->states()[p.state];
    AnimatorStateInfo info{s.name, 1.0f, s.length, s.loop};
    if (s.length > 0) {
        double t = p.seconds / s.length;
        info.normalizedTime = static_cast<float>(s.loop ? t : std::min(t, 1.0));
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    Bind();
    return Info(current_);
}

bool Animator::HasState(std::string_view stateName) const {
    Bind();
    return bound_ && bound_->FindStateIndex(stateName) >= 0;
}

bool Animator::IsInTransition(int /*layer*/) const {
    Bind();
    // A non-zero duration is the only mark of a running fade, so code that ends one must reset it.
    return fadeDuration_ > 0;
}

AnimatorStateInfo Animator::GetTransitionSourceStateInfo() const {
    Bind();
    return fadeDuration_ > 0 ? Info(fadeFrom_) : AnimatorStateInfo{};
}

float Animator::transitionWeight() const {
    Bind();
    return fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// Time is frame time multiplied by speed, and both playheads take the same step so the outgoing
// state keeps moving. A negative speed plays backwards and stops at 0.
void Animator::Update() {
    Bind();
    if (current_.state < 0) return;
    float frame = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                 : Time::deltaTime();
    double step = static_cast<double>(frame) * speed;
    current_.seconds = std::max(0.0, current_.seconds + step);
    if (fadeDuration_ > 0) {
        fadeFrom_.seconds = std::max(0.0, fadeFrom_.seconds + step);
        // The absolute step lets a fade finish during reverse play. Speed scales it too: a 0.4 s
        // fade at speed 2 takes 0.2 s of frame time, and at speed 0 it holds.
        fadeElapsed_ += std::abs(static_cast<float>(step));
        if (fadeElapsed_ >= fadeDuration_) {
            fadeDuration_ = 0;
            fadeElapsed_ = 0;
            fadeFrom_ = {};
        }
    }
}

// Finds or creates the entry. Reusing a name with another type retypes it, after which getters of
// the former type return their default. Use the reference at once, since a later insertion may
// move the list.
Animator::Parameter& Animator::Param(std::string_view name, ParamType type) {
    for (Parameter& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            return p;
        }
    }
    parameters_.push_back({std::string(name), type});
    return parameters_.back();
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    Param(name, ParamType::Trigger).number = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    Param(name, ParamType::Trigger).number = 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->type == ParamType::Trigger && p->number != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    Param(name, ParamType::Bool).number = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->type == ParamType::Bool && p->number != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    Param(name, ParamType::Float).number = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->type == ParamType::Float ? p->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    Param(name, ParamType::Int).integer = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParam(name);
    return p && p->type == ParamType::Int ? p->integer : 0;
}

}  // namespace hb
