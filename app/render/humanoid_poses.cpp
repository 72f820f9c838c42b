/*
 * Poses a humanoid figure from a table of hand-written key poses, chosen by animation state name
 * and time. On first use the sparse table is expanded into full poses and kept in a map that does
 * not change afterwards. A request then flows from PoseOfAnimator, which reads the animator's
 * state, through SampleHumanoidPose, which finds the clip and maps the time into 0 to 1, to
 * Sample, which blends the two keys around that time. During a transition two such poses are
 * blended once more. FigurePhase gives each figure a repeatable offset for the phase argument, so
 * that looping figures need not move in step.
 */
#include "app/render/humanoid_poses.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/scene_object.h"

namespace hb::gfx {
namespace {

// Sets one bone's whole rotation. It replaces the stance's angles for that bone and is not added
// to them, so an arm entry that wants to keep the stance's 8 degrees of spread has to repeat it.
struct Joint {
    HumanoidBone bone;
    // In the table a negative x swings an arm or thigh forward and bends an elbow, while a knee
    // bends with a positive x. A positive z moves a limb out from the body on both sides, so
    // mirrored poses use the same sign left and right.
    glm::vec3 degrees;
};

// One key: when (normalised time), where the hips are moved, and the joints that differ
// from the relaxed stance below.
struct KeySpec {
    // A fraction of the clip's length, not seconds. Times must ascend within a clip, because
    // Sample looks for the neighbouring pair in list order.
    float time;
    // A shift from the hips' normal place, with y up: the top of the Celebrate1 jump has 0.16 and
    // the end of SweepFall, lying flat, has -0.385.
    glm::vec3 root;
    // Order matters when a bone appears twice, since the later entry wins. The fighting moves rely
    // on this: they list the guard first and then override parts of it, so the right thigh in
    // MmaKick goes from the guard's 10 degrees to -75 at time 0.3. A guard placed last would undo
    // the kick.
    std::initializer_list<Joint> joints;
};

// The form clips are written in, where a key names only what differs. Clips() turns each entry
// into a Clip with complete poses before anything samples it.
struct ClipSpec {
    // The state name the clip is looked up by. Names must be unique: a second entry with the same
    // name would append its keys to the first one's and break their ascending order.
    const char* name;
    // A looping clip wraps from its last key to its first and takes the phase into account; the
    // others hold their last key once they are over and ignore the phase.
    bool loop;
    // A looping clip leaves out the closing copy of its first key, because Sample adds that
    // stretch itself. A one-shot needs its end pose written out, usually at time 1.
    std::initializer_list<KeySpec> keys;
};

// Relaxed arms: a little away from the body, elbows soft. Joints a key does not name keep
// these angles.
constexpr Joint kStance[] = {
    {kUpperArmL, {0, 0, 8}},
    {kUpperArmR, {0, 0, 8}},
    {kLowerArmL, {-12, 0, 0}},
    {kLowerArmR, {-12, 0, 0}},
};

// Guard used by the fighting moves: fists up in front of the chest, knees soft.
#define HB_GUARD                                                                         \
    {kUpperArmL, {-55, 0, 18}}, {kLowerArmL, {-105, 0, 0}}, {kUpperArmR, {-45, 0, 18}},  \
        {kLowerArmR, {-110, 0, 0}}, {kUpperLegL, {-14, 0, 6}}, {kLowerLegL, {18, 0, 0}}, \
        {kUpperLegR, {10, 0, 6}}, {                                                      \
        kLowerLegR, {                                                                    \
            14, 0, 0                                                                     \
        }                                                                                \
    }

// clang-format off
const ClipSpec kClips[] = {
    {"Idle", true, {
        {0.0f, {0, 0, 0}, {{kSpine, {2, 0, 0}}}},
        {0.5f, {0, -0.012f, 0}, {{kSpine, {5, 0, 0}}, {kHead, {-3, 0, 0}},
                                 {kUpperArmL, {0, 0, 11}}, {kUpperArmR, {0, 0, 11}},
                                 {kLowerArmL, {-18, 0, 0}}, {kLowerArmR, {-18, 0, 0}}}},
    }},
    {"Walk", true, {
        {0.0f, {0, 0, 0}, {{kUpperLegL, {-26, 0, 0}}, {kLowerLegL, {8, 0, 0}},
                           {kUpperLegR, {22, 0, 0}}, {kLowerLegR, {18, 0, 0}},
                           {kUpperArmL, {22, 0, 8}}, {kUpperArmR, {-22, 0, 8}},
                           {kLowerArmL, {-15, 0, 0}}, {kLowerArmR, {-25, 0, 0}},
                           {kSpine, {4, 5, 0}}}},
        {0.25f, {0, 0.025f, 0}, {{kUpperLegL, {0, 0, 0}}, {kLowerLegL, {6, 0, 0}},
                                 {kUpperLegR, {-8, 0, 0}}, {kLowerLegR, {45, 0, 0}},
                                 {kSpine, {4, 0, 0}}}},
        {0.5f, {0, 0, 0}, {{kUpperLegR, {-26, 0, 0}}, {kLowerLegR, {8, 0, 0}},
                           {kUpperLegL, {22, 0, 0}}, {kLowerLegL, {18, 0, 0}},
                           {kUpperArmR, {22, 0, 8}}, {kUpperArmL, {-22, 0, 8}},
                           {kLowerArmR, {-15, 0, 0}}, {kLowerArmL, {-25, 0, 0}},
                           {kSpine, {4, -5, 0}}}},
        {0.75f, {0, 0.025f, 0}, {{kUpperLegR, {0, 0, 0}}, {kLowerLegR, {6, 0, 0}},
                                 {kUpperLegL, {-8, 0, 0}}, {kLowerLegL, {45, 0, 0}},
                                 {kSpine, {4, 0, 0}}}},
    }},
    {"Run", true, {
        {0.0f, {0, -0.02f, 0}, {{kUpperLegL, {-50, 0, 0}}, {kLowerLegL, {25, 0, 0}},
                                {kUpperLegR, {35, 0, 0}}, {kLowerLegR, {40, 0, 0}},
                                {kUpperArmL, {45, 0, 10}}, {kUpperArmR, {-55, 0, 10}},
                                {kLowerArmL, {-70, 0, 0}}, {kLowerArmR, {-90, 0, 0}},
                                {kSpine, {14, 8, 0}}}},
        {0.25f, {0, 0.05f, 0}, {{kUpperLegL, {-10, 0, 0}}, {kLowerLegL, {20, 0, 0}},
                                {kUpperLegR, {-20, 0, 0}}, {kLowerLegR, {95, 0, 0}},
                                {kLowerArmL, {-80, 0, 0}}, {kLowerArmR, {-80, 0, 0}},
                                {kSpine, {14, 0, 0}}}},
        {0.5f, {0, -0.02f, 0}, {{kUpperLegR, {-50, 0, 0}}, {kLowerLegR, {25, 0, 0}},
                                {kUpperLegL, {35, 0, 0}}, {kLowerLegL, {40, 0, 0}},
                                {kUpperArmR, {45, 0, 10}}, {kUpperArmL, {-55, 0, 10}},
                                {kLowerArmR, {-70, 0, 0}}, {kLowerArmL, {-90, 0, 0}},
                                {kSpine, {14, -8, 0}}}},
        {0.75f, {0, 0.05f, 0}, {{kUpperLegR, {-10, 0, 0}}, {kLowerLegR, {20, 0, 0}},
                                {kUpperLegL, {-20, 0, 0}}, {kLowerLegL, {95, 0, 0}},
                                {kLowerArmL, {-80, 0, 0}}, {kLowerArmR, {-80, 0, 0}},
                                {kSpine, {14, 0, 0}}}},
    }},
    // "Come on!": both forearms beckon while the chest puffs out.
    {"Taunt1", true, {
        {0.0f, {0, 0, 0}, {{kSpine, {-6, 0, 0}}, {kHead, {-8, 0, 0}},
                           {kUpperArmL, {-60, 0, 25}}, {kLowerArmL, {-40, 0, 0}},
                           {kUpperArmR, {-60, 0, 25}}, {kLowerArmR, {-40, 0, 0}}}},
        {0.25f, {0, 0, 0}, {{kSpine, {-6, 0, 0}}, {kHead, {-8, 0, 0}},
                            {kUpperArmL, {-60, 0, 25}}, {kLowerArmL, {-115, 0, 0}},
                            {kUpperArmR, {-60, 0, 25}}, {kLowerArmR, {-115, 0, 0}}}},
    }},
    // Hands on hips, shaking the head.
    {"Taunt2", true, {
        {0.0f, {0, 0, 0}, {{kUpperArmL, {10, 0, 45}}, {kLowerArmL, {-20, 0, -95}},
                           {kUpperArmR, {10, 0, 45}}, {kLowerArmR, {-20, 0, -95}},
                           {kHead, {-5, 28, 0}}, {kHips, {0, 0, 4}}, {kSpine, {-4, 0, -4}}}},
        {0.5f, {0, 0, 0}, {{kUpperArmL, {10, 0, 45}}, {kLowerArmL, {-20, 0, -95}},
                           {kUpperArmR, {10, 0, 45}}, {kLowerArmR, {-20, 0, -95}},
                           {kHead, {-5, -28, 0}}, {kHips, {0, 0, -4}}, {kSpine, {-4, 0, 4}}}},
    }},
    // Hops from foot to foot with a fist pumping.
    {"Taunt3", true, {
        {0.0f, {0, 0, 0}, {{kUpperArmR, {-160, 0, 10}}, {kLowerArmR, {-30, 0, 0}},
                           {kUpperLegL, {-20, 0, 4}}, {kLowerLegL, {40, 0, 0}}}},
        {0.25f, {0, 0.07f, 0}, {{kUpperArmR, {-120, 0, 20}}, {kLowerArmR, {-110, 0, 0}}}},
        {0.5f, {0, 0, 0}, {{kUpperArmR, {-160, 0, 10}}, {kLowerArmR, {-30, 0, 0}},
                           {kUpperLegR, {-20, 0, 4}}, {kLowerLegR, {40, 0, 0}}}},
        {0.75f, {0, 0.07f, 0}, {{kUpperArmR, {-120, 0, 20}}, {kLowerArmR, {-110, 0, 0}}}},
    }},
    // Jumps with both arms up in a V.
    {"Celebrate1", true, {
        {0.0f, {0, -0.05f, 0}, {{kUpperArmL, {-20, 0, 140}}, {kUpperArmR, {-20, 0, 140}},
                                {kLowerArmL, {-10, 0, 0}}, {kLowerArmR, {-10, 0, 0}},
                                {kUpperLegL, {-30, 0, 4}}, {kLowerLegL, {55, 0, 0}},
                                {kUpperLegR, {-30, 0, 4}}, {kLowerLegR, {55, 0, 0}},
                                {kSpine, {10, 0, 0}}}},
        {0.45f, {0, 0.16f, 0}, {{kUpperArmL, {-10, 0, 160}}, {kUpperArmR, {-10, 0, 160}},
                                {kLowerArmL, {-5, 0, 0}}, {kLowerArmR, {-5, 0, 0}},
                                {kUpperLegL, {-5, 0, 4}}, {kLowerLegL, {25, 0, 0}},
                                {kUpperLegR, {-5, 0, 4}}, {kLowerLegR, {25, 0, 0}},
                                {kSpine, {-8, 0, 0}}, {kHead, {-15, 0, 0}}}},
    }},
    // One fist pumps the air, the body bouncing with it.
    {"Celebrate2", true, {
        {0.0f, {0, -0.03f, 0}, {{kUpperArmR, {-175, 0, 5}}, {kLowerArmR, {-10, 0, 0}},
                                {kUpperArmL, {0, 0, 25}}, {kLowerLegL, {20, 0, 0}},
                                {kLowerLegR, {20, 0, 0}}, {kUpperLegL, {-10, 0, 0}},
                                {kUpperLegR, {-10, 0, 0}}}},
        {0.5f, {0, 0.02f, 0}, {{kUpperArmR, {-130, 0, 30}}, {kLowerArmR, {-100, 0, 0}},
                               {kUpperArmL, {0, 0, 20}}, {kHead, {-10, 0, 0}}}},
    }},
    // Claps overhead, swaying.
    {"Celebrate3", true, {
        {0.0f, {0, 0, 0}, {{kUpperArmL, {-150, 0, 40}}, {kUpperArmR, {-150, 0, 40}},
                           {kLowerArmL, {-20, 0, 0}}, {kLowerArmR, {-20, 0, 0}},
                           {kHips, {0, 12, 0}}, {kHead, {-10, 0, 0}}}},
        {0.5f, {0, 0.03f, 0}, {{kUpperArmL, {-165, 0, 8}}, {kUpperArmR, {-165, 0, 8}},
                               {kLowerArmL, {-30, 0, 0}}, {kLowerArmR, {-30, 0, 0}},
                               {kHips, {0, -12, 0}}, {kHead, {-10, 0, 0}}}},
    }},
    // Swept off the feet: legs fly forward, the body tips back and lands flat.
    {"SweepFall", false, {
        {0.0f, {0, 0, 0}, {}},
        {0.22f, {0, -0.03f, 0}, {{kHips, {-30, 0, 0}}, {kSpine, {-10, 0, 0}},
                                 {kUpperLegL, {-45, 0, 6}}, {kUpperLegR, {-35, 0, 6}},
                                 {kUpperArmL, {-60, 0, 60}}, {kUpperArmR, {-70, 0, 60}},
                                 {kHead, {20, 0, 0}}}},
        {0.6f, {0, -0.36f, -0.05f}, {{kHips, {-88, 0, 0}}, {kSpine, {-4, 0, 0}},
                                     {kUpperLegL, {-15, 0, 10}}, {kUpperLegR, {-5, 0, 8}},
                                     {kLowerLegL, {20, 0, 0}}, {kUpperArmL, {-30, 0, 80}},
                                     {kUpperArmR, {-20, 0, 85}}, {kHead, {15, 0, 0}}}},
        {1.0f, {0, -0.385f, -0.05f}, {{kHips, {-90, 0, 0}}, {kSpine, {0, 0, 0}},
                                      {kUpperLegL, {-6, 0, 12}}, {kUpperLegR, {0, 0, 8}},
                                      {kLowerLegL, {12, 0, 0}}, {kUpperArmL, {0, 0, 70}},
                                      {kUpperArmR, {0, 0, 80}}, {kLowerArmL, {-25, 0, 0}},
                                      {kHead, {8, 25, 0}}}},
    }},
    // Front kick: chamber, snap the leg out, pull it back into guard.
    {"MmaKick", false, {
        {0.0f, {0, -0.02f, 0}, {HB_GUARD}},
        {0.3f, {0, 0, 0}, {HB_GUARD, {kUpperLegR, {-75, 0, 4}}, {kLowerLegR, {95, 0, 0}},
                           {kSpine, {-8, 0, 0}}}},
        {0.48f, {0, 0.02f, -0.04f}, {HB_GUARD, {kUpperLegR, {-100, 0, 4}}, {kLowerLegR, {5, 0, 0}},
                                     {kFootR, {-30, 0, 0}}, {kSpine, {-22, 0, 0}},
                                     {kUpperArmL, {20, 0, 30}}}},
        {0.72f, {0, 0, 0}, {HB_GUARD, {kUpperLegR, {-70, 0, 4}}, {kLowerLegR, {90, 0, 0}},
                            {kSpine, {-8, 0, 0}}}},
        {1.0f, {0, -0.02f, 0}, {HB_GUARD}},
    }},
    // Side kick: the body tilts away as the leg swings out sideways.
    {"MmaKick2", false, {
        {0.0f, {0, -0.02f, 0}, {HB_GUARD}},
        {0.3f, {0, 0, 0}, {HB_GUARD, {kUpperLegR, {-50, 0, 40}}, {kLowerLegR, {100, 0, 0}},
                           {kHips, {0, 30, 0}}}},
        {0.5f, {-0.04f, 0.02f, 0}, {HB_GUARD, {kUpperLegR, {-40, 0, 85}}, {kLowerLegR, {5, 0, 0}},
                                    {kHips, {0, 40, -12}}, {kSpine, {0, 0, 20}}}},
        {0.75f, {0, 0, 0}, {HB_GUARD, {kUpperLegR, {-50, 0, 40}}, {kLowerLegR, {100, 0, 0}},
                            {kHips, {0, 30, 0}}}},
        {1.0f, {0, -0.02f, 0}, {HB_GUARD}},
    }},
    // Straight right: the shoulder turns in behind the fist.
    {"Punch", false, {
        {0.0f, {0, -0.02f, 0}, {HB_GUARD}},
        {0.3f, {0, -0.03f, 0.02f}, {HB_GUARD, {kUpperArmR, {-88, 0, 4}}, {kLowerArmR, {-5, 0, 0}},
                                    {kSpine, {8, -28, 0}}, {kUpperArmL, {-30, 0, 25}}}},
        {0.5f, {0, -0.03f, 0.02f}, {HB_GUARD, {kUpperArmR, {-85, 0, 4}}, {kLowerArmR, {-8, 0, 0}},
                                    {kSpine, {8, -25, 0}}, {kUpperArmL, {-30, 0, 25}}}},
        {1.0f, {0, -0.02f, 0}, {HB_GUARD}},
    }},
    // Overhead chop with the sword arm, the shield held across the chest.
    {"SwordAndShieldSlash", false, {
        {0.0f, {0, -0.03f, 0}, {{kUpperArmR, {-40, 0, 15}}, {kLowerArmR, {-60, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}}}},
        {0.35f, {0, 0, 0}, {{kUpperArmR, {-165, 0, 15}}, {kLowerArmR, {-70, 0, 0}},
                            {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}},
                            {kSpine, {-10, 15, 0}}}},
        {0.55f, {0, -0.05f, 0.03f}, {{kUpperArmR, {-45, 0, 5}}, {kLowerArmR, {-5, 0, 0}},
                                     {kUpperArmL, {-50, 0, 10}}, {kLowerArmL, {-75, 0, -30}},
                                     {kSpine, {22, -10, 0}}, {kUpperLegL, {-25, 0, 0}},
                                     {kLowerLegL, {25, 0, 0}}}},
        {1.0f, {0, -0.03f, 0}, {{kUpperArmR, {-40, 0, 15}}, {kLowerArmR, {-60, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}}}},
    }},
    // Flat sweep across the body.
    {"SwordAndShieldSlash2", false, {
        {0.0f, {0, -0.03f, 0}, {{kUpperArmR, {-40, 0, 15}}, {kLowerArmR, {-60, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}}}},
        {0.3f, {0, -0.02f, 0}, {{kUpperArmR, {-80, 0, 80}}, {kLowerArmR, {-30, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}},
                                {kSpine, {0, 45, 0}}}},
        {0.55f, {0, -0.04f, 0.02f}, {{kUpperArmR, {-90, 0, -10}}, {kLowerArmR, {-10, 0, 0}},
                                     {kUpperArmL, {-40, 0, 20}}, {kLowerArmL, {-75, 0, -30}},
                                     {kSpine, {8, -45, 0}}}},
        {1.0f, {0, -0.03f, 0}, {{kUpperArmR, {-40, 0, 15}}, {kLowerArmR, {-60, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}}}},
    }},
    {"SwordAndShieldIdle", true, {
        {0.0f, {0, -0.04f, 0}, {{kUpperArmR, {-40, 0, 15}}, {kLowerArmR, {-60, 0, 0}},
                                {kUpperArmL, {-60, 0, 0}}, {kLowerArmL, {-75, 0, -30}},
                                {kUpperLegL, {-15, 0, 10}}, {kLowerLegL, {22, 0, 0}},
                                {kUpperLegR, {8, 0, 10}}, {kLowerLegR, {15, 0, 0}},
                                {kSpine, {6, 10, 0}}}},
        {0.5f, {0, -0.055f, 0}, {{kUpperArmR, {-45, 0, 15}}, {kLowerArmR, {-65, 0, 0}},
                                 {kUpperArmL, {-62, 0, 0}}, {kLowerArmL, {-75, 0, -30}},
                                 {kUpperLegL, {-18, 0, 10}}, {kLowerLegL, {28, 0, 0}},
                                 {kUpperLegR, {8, 0, 10}}, {kLowerLegR, {20, 0, 0}},
                                 {kSpine, {9, 10, 0}}}},
    }},
    // Overarm throw: wind up behind the head, step in, release, follow through.
    {"Throw", false, {
        {0.0f, {0, 0, 0}, {}},
        {0.35f, {0, -0.02f, 0}, {{kUpperArmR, {-150, 0, 35}}, {kLowerArmR, {-95, 0, 0}},
                                 {kUpperArmL, {-70, 0, 15}}, {kSpine, {-12, 28, 0}},
                                 {kUpperLegL, {-25, 0, 0}}, {kLowerLegL, {15, 0, 0}}}},
        {0.55f, {0, -0.04f, 0.04f}, {{kUpperArmR, {-100, 0, 10}}, {kLowerArmR, {-10, 0, 0}},
                                     {kUpperArmL, {-10, 0, 20}}, {kSpine, {16, -25, 0}},
                                     {kUpperLegL, {-30, 0, 0}}, {kLowerLegL, {25, 0, 0}},
                                     {kUpperLegR, {15, 0, 0}}}},
        {0.8f, {0, -0.03f, 0.03f}, {{kUpperArmR, {-30, 0, -10}}, {kLowerArmR, {-15, 0, 0}},
                                    {kSpine, {20, -20, 0}}, {kUpperLegL, {-25, 0, 0}},
                                    {kLowerLegL, {20, 0, 0}}, {kUpperLegR, {12, 0, 0}}}},
        {1.0f, {0, 0, 0}, {}},
    }},
};
// clang-format on
#undef HB_GUARD

// A KeySpec after expansion. It holds every joint, so blending two keys needs no knowledge of
// which joints the table named.
struct Key {
    float time;
    HumanoidPose pose;
};

struct Clip {
    bool loop = true;
    std::vector<Key> keys;  // ascending times, at least one
};

// Builds a key's full pose in layers: a fresh HumanoidPose, then the relaxed stance, then the
// key's own joints. Nothing carries over from the previous key, so a joint that should stay bent
// through a clip has to be named in each of its keys.
HumanoidPose Expand(const KeySpec& spec) {
    HumanoidPose pose;
    for (const Joint& j : kStance) pose.angles[j.bone] = j.degrees;
    // Has to follow the stance loop, or the relaxed arms would overwrite the arms the key asks
    // for.
    for (const Joint& j : spec.joints) pose.angles[j.bone] = j.degrees;
    pose.rootOffset = spec.root;
    return pose;
}

// Gives access to the expanded clips. The transparent comparator std::less<> lets callers search
// with a string_view without building a std::string for each lookup.
const std::map<std::string, Clip, std::less<>>& Clips() {
    // A function-local static is built once, on the first call, and C++ makes a simultaneous first
    // call from another thread wait for it. The map is const from then on, so references into it
    // stay valid while the program runs.
    static const std::map<std::string, Clip, std::less<>> clips = [] {
        std::map<std::string, Clip, std::less<>> out;
        for (const ClipSpec& spec : kClips) {
            Clip& clip = out[spec.name];
            clip.loop = spec.loop;
            for (const KeySpec& key : spec.keys) clip.keys.push_back({key.time, Expand(key)});
        }
        return out;
    }();
    return clips;
}

// Eases in and out of every key, which reads as deliberate, snappy cartoon motion.
float Ease(float t) {
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so 0.25 gives only 0.156.
    // The input must stay within 0 to 1, as the curve turns back beyond it: 1.5 would give 0.
    return t * t * (3.0f - 2.0f * t);
}

// Expects t already brought into 0 to 1 and a clip with at least one key. The result is a blend of
// two neighbouring keys, or a single key's pose where a one-shot has no neighbour on one side.
HumanoidPose Sample(const Clip& clip, float t) {
    const std::vector<Key>& keys = clip.keys;
    if (keys.size() == 1 || t <= keys.front().time) {
        // A single key is the whole answer, and a one-shot waits in its first pose. A looping clip
        // with several keys falls through, because a time before its first key belongs to the
        // stretch that wraps round from the last.
        if (!clip.loop || keys.size() == 1) return keys.front().pose;
    }
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        // The range includes its start and excludes its end, so a time exactly on a key belongs to
        // one stretch only. It also means two keys with equal times are never chosen as a pair,
        // which keeps the span below above zero.
        if (t >= keys[i].time && t < keys[i + 1].time) {
            float span = keys[i + 1].time - keys[i].time;
            // Progress is measured within this stretch, not the whole clip. In Walk, t = 0.3 lies
            // between 0.25 and 0.5, so progress is 0.05 / 0.25 = 0.2, which Ease turns into a
            // weight of about 0.1.
            return BlendPoses(keys[i].pose, keys[i + 1].pose, Ease((t - keys[i].time) / span));
        }
    }
    // Reached at or after the last key. A one-shot ending at time 1 comes here when t is exactly
    // 1, since no range above includes its own end.
    if (!clip.loop) return keys.back().pose;
    // A loop runs from its last key back round to its first.
    float last = keys.back().time;
    // Joins the piece after the last key to the piece before the first. Taunt1 has keys at 0 and
    // 0.25, so its way back takes 0.75 of the cycle, three times as long as the way out. A loop
    // must not have keys at both 0 and 1, as the span would then be zero.
    float span = 1.0f - last + keys.front().time;
    // The second form serves times before the first key, which count as having passed the end of
    // the cycle. For Taunt1 at t = 0.4 the first form applies: 0.15 into a span of 0.75 is 0.2 of
    // the way back.
    float into = t >= last ? t - last : t + 1.0f - last;
    // The clamp keeps rounding in the division from pushing Ease outside its range.
    return BlendPoses(keys.back().pose, keys.front().pose,
                      Ease(std::clamp(into / span, 0.0f, 1.0f)));
}

}  // namespace

// Normalised time counts whole plays, so it may exceed 1 for a state that has been running for a
// while. What that means depends on the clip: a loop starts over, a one-shot stays at its end.
HumanoidPose SampleHumanoidPose(std::string_view state, float normalizedTime, float phase) {
    const auto& clips = Clips();
    auto it = clips.find(state);
    // An unknown state stands idle instead of failing. This relies on the table having an "Idle"
    // entry, because the iterator is dereferenced without a second check; do not rename or remove
    // that clip.
    if (it == clips.end()) it = clips.find(std::string_view("Idle"));
    const Clip& clip = it->second;
    // Subtracting the floor keeps the fraction, also for negative sums: time 2.6 with phase 0.5
    // gives 0.1, and -0.25 gives 0.75. One-shots leave the phase out so that a punch or kick
    // begins at its first key for every figure.
    float t = clip.loop ? normalizedTime + phase - std::floor(normalizedTime + phase)
                        : std::clamp(normalizedTime, 0.0f, 1.0f);
    return Sample(clip, t);
}

// Tells a state with its own clip from one that SampleHumanoidPose would quietly show as Idle.
bool HasHumanoidClip(std::string_view state) {
    return Clips().count(state) > 0;
}

// Reads the animator without advancing it, so calling this again before the animator changes gives
// the same pose. The phase goes to both sides of a transition, which keeps a looping source where
// it was in its cycle when the blend begins.
HumanoidPose PoseOfAnimator(const Animator* animator, float phase) {
    // Without an animator the time stays 0, so the figure holds still at the point of the Idle
    // cycle its phase picks.
    if (!animator) return SampleHumanoidPose("Idle", 0.0f, phase);
    AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo();
    HumanoidPose pose = SampleHumanoidPose(current.name, current.normalizedTime, phase);
    // The current state is already the one being entered here, and the one being left is asked for
    // separately.
    if (animator->IsInTransition()) {
        AnimatorStateInfo from = animator->GetTransitionSourceStateInfo();
        HumanoidPose before = SampleHumanoidPose(from.name, from.normalizedTime, phase);
        // The weight runs from the old pose to the new: 0 shows only the source state and 1 only
        // the current one. Swapping the first two arguments would make the figure jump at both
        // ends of the transition.
        pose = BlendPoses(before, pose, animator->transitionWeight());
    }
    return pose;
}

// Derives the phase from the object's index alone, so it needs no storage and stays the same from
// frame to frame. A value that changed between calls would make looping clips jump.
float FigurePhase(const SceneObject& object) {
    // The unsigned product wraps at 2^32, which scatters neighbouring indices: 0, 1, 2 and 3 end
    // up at about 0, 0.618, 0.236 and 0.854 of the range.
    uint32_t h = object.Id().index * 2654435761u;
    // Keeps the top 24 bits because a float holds any 24-bit integer exactly. The quotient
    // therefore stays below 1, whereas converting all 32 bits could round up to exactly 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace hb::gfx
