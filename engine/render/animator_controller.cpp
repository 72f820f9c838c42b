/*
 * Keeps animation states in a list and finds them by name with a linear search. States are
 * appended or updated in place, never removed, so an index stays valid once given out. A pointer
 * from FindState does not have that guarantee, because adding a state may reallocate the list.
 */
#include "engine/render/animator_controller.h"

#include "engine/log.h"

namespace hb {

AnimatorController& AnimatorController::AddState(std::string stateName, float lengthSeconds,
                                                 bool loop) {
    if (lengthSeconds < 0) {
        Log::Warning("AnimatorController '" + name_ + "': state '" + stateName +
                     "' has a negative length; using 0");
        lengthSeconds = 0;
    }
    // Updating in place keeps the index, so the default state still refers to the same entry.
    if (int i = FindStateIndex(stateName); i >= 0) {
        states_[i].length = lengthSeconds;
        states_[i].loop = loop;
    } else {
        states_.push_back({std::move(stateName), lengthSeconds, loop});
    }
    return *this;
}

bool AnimatorController::SetDefaultState(std::string_view stateName) {
    int i = FindStateIndex(stateName);
    if (i < 0) return false;
    defaultState_ = i;
    return true;
}

int AnimatorController::FindStateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

bool AnimatorController::FirstReportOfMissing(std::string_view stateName) const {
    for (const std::string& s : reportedMissing_) {
        if (s == stateName) return false;
    }
    // The list is mutable so that reporting works through a shared const controller.
    reportedMissing_.emplace_back(stateName);
    return true;
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    int i = FindStateIndex(stateName);
    return i < 0 ? nullptr : &states_[i];
}

}  // namespace hb
