#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/render/animator_controller.h"

namespace hb {

// A snapshot of the state an animator plays. The name stays valid while the controller
// that holds it lives (the animator keeps its controller alive).
struct AnimatorStateInfo {
    std::string_view name;
    // Seconds played divided by the length. Looping states keep growing past 1 (1.5 is
    // halfway through the second loop); non-looping states stop at 1. A state of length 0
    // reads 1 at once. 0 when nothing plays.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the named states of a shared controller on one layer. It only keeps time: the
// core advances it in Update by the frame time x speed, so game rules that wait for a
// state to finish work headless; the renderer reads the state and its normalised time to
// pose the rig (SkinnedMeshRenderer), blending from the state a cross-fade left.
//
// Parameters (SetTrigger, SetBool, ...) are plain storage: nothing in the controller
// reads them, and a trigger stays set until ResetTrigger.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : runtimeAnimatorController(std::move(controller)) {}

    // Replaceable at any time. The next step or read after a change keeps playing the
    // state of the same name, at the same normalised time, when the new controller has
    // one; otherwise it starts the new controller's default state from 0.
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Starts the state from its beginning, even when it is the state already playing.
    // An unknown name logs a warning (once per controller and name) and changes nothing.
    void Play(std::string_view stateName);
    // The engine-style form; the layer is ignored (there is one) and the state starts at
    // normalizedTime (0 is its beginning).
    void Play(std::string_view stateName, int layer, float normalizedTime);
    // Switches to the state from its beginning and fades the pose over `seconds` from the
    // state playing before. Cross-fading to the state already playing does nothing, so a
    // caller may repeat it every frame.
    void CrossFade(std::string_view stateName, float seconds);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsName(std::string_view stateName) const {
        return GetCurrentAnimatorStateInfo().IsName(stateName);
    }
    bool HasState(std::string_view stateName) const;

    // During a cross-fade: the state faded from (still advancing) and the weight of the
    // current state, rising from 0 to 1. Outside one, the weight is 1.
    bool IsInTransition(int layer = 0) const;
    AnimatorStateInfo GetTransitionSourceStateInfo() const;
    float transitionWeight() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    void Update() override;

private:
    enum class ParamType { Trigger, Bool, Float, Int };
    struct Parameter {
        std::string name;
        ParamType type;
        float number = 0.0f;  // floats, and bools and triggers as 0 or 1
        int integer = 0;
    };
    struct Playhead {
        int state = -1;      // index into the bound controller's states, -1 for none
        double seconds = 0;  // time played in that state
    };

    // Follows a change of runtimeAnimatorController. The binding is a cache of the field,
    // so const readers may refresh it.
    void Bind() const;
    int ResolveState(std::string_view stateName) const;
    AnimatorStateInfo Info(const Playhead& p) const;
    Parameter& Param(std::string_view name, ParamType type);
    const Parameter* FindParam(std::string_view name) const;
    void EnterState(int state, float normalizedTime, float fadeSeconds);

    mutable std::shared_ptr<const AnimatorController> bound_;
    mutable Playhead current_;
    mutable Playhead fadeFrom_;
    mutable float fadeDuration_ = 0.0f;  // 0 when no fade runs
    mutable float fadeElapsed_ = 0.0f;
    mutable bool warnedNoController_ = false;
    std::vector<Parameter> parameters_;
};

}  // namespace hb
