/*
 * Assembles the player's thrower from the tuning: a holder with the Player component and a row of
 * ball anchors, each with its own looping particle trail. The trail takes its start velocity,
 * gravity and time scale from the same tuning values as the throw, so both have to be changed
 * together there.
 */
#include "scenes/gameplay/player_rig.h"

#include <string>

#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "match/player.h"
#include "scenes/shared/gameplay_tuning.h"

namespace hb {
namespace {

constexpr float kGravity = 9.81f;  // what a particle system's gravity modifier multiplies

ParticleSystem& BuildTrail(Scene& scene, Transform& parent, const GameplayTuning::Thrower& t) {
    SceneObject& object = scene.CreateObject("AimTrail", &parent);
    ParticleSystem& trail = object.AddComponent<ParticleSystem>();
    trail.main.loop = true;
    trail.main.duration = 1.0f;
    // With no start speed and no emission shape, the particles all leave from the anchor itself,
    // and their motion comes from vStart and gravity alone.
    trail.main.startSpeed = 0.0f;
    trail.main.startLifetime = 1.1f;
    trail.main.startSize = MinMax{0.16f, 0.22f};
    trail.main.startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
    trail.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Particle time runs in the ball's flight-time units, so the same velocity and gravity
    // trace the same arc.
    trail.main.simulationSpeed = t.ballTimeScale;
    // Dividing by the base gravity makes the product equal t.g again: a t.g of 19.62 gives a
    // modifier of 2.
    trail.main.gravityModifier = t.g / kGravity;
    // About 44 particles are alive at once, from 40 per unit of time living 1.1 units, so this cap
    // is not reached and the trail has no holes.
    trail.main.maxParticles = 120;
    trail.emission.rateOverTime = 40.0f;
    trail.shape.enabled = false;
    trail.velocityOverLifetime.enabled = true;
    trail.velocityOverLifetime.linear = t.vStart;
    trail.sizeOverLifetime.enabled = true;
    trail.sizeOverLifetime.startMultiplier = 1.0f;
    trail.sizeOverLifetime.endMultiplier = 0.5f;
    return trail;
}

}  // namespace

void BuildPlayer(Scene& scene, const GameplayTuning& tuning) {
    const GameplayTuning::Thrower& t = tuning.player;
    SceneObject& holder = scene.CreateObject("Player");
    holder.transform().SetPosition(tuning.playerPosition);
    Player& player = holder.AddComponent<Player>();
    player.g = t.g;
    player.vStart = t.vStart;
    player.weightX = t.weightX;
    player.weightY = t.weightY;
    player.minChange = t.minChange;
    player.throwingCD = t.throwingCD;
    player.ballOffset = t.ballOffset;
    player.ballSlideTime = t.ballSlideTime;
    // Anchor 0 is the middle hand; the power-up's two extra balls sit either side of it.
    const float side[Player::kAnchors] = {0.0f, -1.0f, 1.0f};
    // The index ties an anchor to its trail in both arrays of the player. With a spacing of 0.5
    // the anchors sit at x 0, -0.5 and 0.5. The side table lists three values, so a larger
    // kAnchors would need more of them or the extra anchors would land on the middle one.
    for (int i = 0; i < Player::kAnchors; ++i) {
        SceneObject& anchor =
            scene.CreateObject("BallAnchor" + std::to_string(i), &holder.transform());
        anchor.transform().localPosition = {side[i] * t.anchorSpacing, t.anchorHeight, 0.0f};
        player.redBallTransfs[i] = &anchor.transform();
        player.aimingPSs[i] = &BuildTrail(scene, anchor.transform(), t);
    }
}

}  // namespace hb
