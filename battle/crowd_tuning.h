#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/templates.h"

namespace hb {

class AnimatorController;

// The crowd's numbers from the scene's data.
struct CrowdTuning {
    glm::vec3 center{0.0f};  // of the arena floor
    float lengthX = 0, lengthZ = 0;
    float lineInterval = 0;
    // Weights of the seek, the separation and the box repulsion, and the reach of the two
    // pushes.
    float fDir = 0, fSep = 0, fBox = 0;
    float dSep = 0, dBox = 0;
    float aMax = 0;    // largest change of velocity per frame, units per second
    float fSteer = 0;  // largest turn rate, degrees per second
    float speed = 0, speedRunning = 0;
    float attackRange = 0;
    std::vector<float> friendshipLevels;  // target ratios by friendship level 0..3
    // Stepping out: after `nudgeAfterSeconds` of the throwing phase in which no neutral
    // fighter took a colour, the neutral ones left walk to open floor that a ball thrown
    // from `throwFrom` reaches: at least `nudgeClearance` from every box, with no box
    // within `nudgeSightClearance` of the line from the thrower. There each mills about
    // within `nudgeRoam` of its spot. Zero seconds leaves everyone where the map put them.
    glm::vec3 throwFrom{0.0f};
    float nudgeAfterSeconds = 0;
    float nudgeClearance = 0, nudgeSightClearance = 0, nudgeRoam = 0;
};

// What the crowd makes and paints with: the fighters a cup releases and the boss waves
// bring, the box paints, the bursts of a broken cup and a blow.
struct CrowdAssets {
    Template fighterTemplate, fighterCupTemplate;
    Material red, green;  // box paint
    // Pooled effects, played through the effect manager's pools of the same names.
    Template cupHitPS0, cupHitPS1, fighterHitPS;
    std::shared_ptr<const AnimatorController> fighterCupController;
};

// The arena's floor, derived from the tuning by FightManager::Startup.
struct ArenaBounds {
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0, y = 0;
};

}  // namespace hb
