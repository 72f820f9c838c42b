#pragma once

#include <string_view>

#include "app/render/humanoid_rig.h"

namespace hb {
class Animator;
class SceneObject;
}  // namespace hb

namespace hb::gfx {

// The fighter's animation clips as keyframed joint angles (humanoid_poses.cpp holds the
// table). Looping states wrap their normalised time, one-shot states hold their last key
// past 1. `phase` (0..1) shifts a looping clip so a crowd does not move in lockstep.
// An unknown state poses as "Idle".
HumanoidPose SampleHumanoidPose(std::string_view state, float normalizedTime, float phase);

// The pose an animator shows now, fades included; the rest of "Idle" without one.
HumanoidPose PoseOfAnimator(const Animator* animator, float phase);
// A stable, well spread phase per object, so a crowd started together still moves apart.
float FigurePhase(const SceneObject& object);

// Whether the table has a clip of that name (for tests and warnings).
bool HasHumanoidClip(std::string_view state);

}  // namespace hb::gfx
