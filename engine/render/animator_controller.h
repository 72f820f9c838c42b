#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// One animation state: its clip's length in seconds and whether it loops.
struct AnimatorState {
    std::string name;
    float length = 1.0f;
    bool loop = true;
};

// A named set of states, built once and shared (read-only) by every animator that uses
// it, e.g. through std::shared_ptr<const AnimatorController>. The first state added is
// the default state unless SetDefaultState says otherwise.
class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name_(std::move(controllerName)) {}

    // Adds a state, or replaces the length and loop flag of the state of that name.
    AnimatorController& AddState(std::string stateName, float lengthSeconds, bool loop = true);
    // Returns false (and changes nothing) when no state has that name.
    bool SetDefaultState(std::string_view stateName);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    // Index into states(), or -1.
    int FindStateIndex(std::string_view stateName) const;
    const AnimatorState* FindState(std::string_view stateName) const;
    // -1 only while the controller has no states.
    int defaultStateIndex() const { return states_.empty() ? -1 : defaultState_; }

    // True the first time a missing state name is reported, so a caller repeating a bad
    // name every frame logs once (logging allocates). Main thread only.
    bool FirstReportOfMissing(std::string_view stateName) const;

private:
    std::string name_;
    mutable std::vector<std::string> reportedMissing_;
    std::vector<AnimatorState> states_;
    int defaultState_ = 0;
};

}  // namespace hb
