/*
 * Assembles the opponent from a turned holder that carries the Opponent component, a scaled body
 * model, a throwing hand and a separate container for its balls. The numbers come from the tuning,
 * and the parts are handed to the component as pointers.
 */
#include "scenes/gameplay/opponent_rig.h"

#include "engine/render/animator.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "match/opponent.h"
#include "scenes/shared/fighter_body.h"
#include "scenes/shared/gameplay_tuning.h"

namespace hb {

void BuildOpponent(Scene& scene, const GameplayTuning& tuning) {
    const GameplayTuning::OpponentThrower& t = tuning.opponent;
    SceneObject& holder = scene.CreateObject("Opponent");
    holder.transform().SetPosition(tuning.opponentPosition);
    // Faces the player across the arena.
    holder.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    Opponent& opponent = holder.AddComponent<Opponent>();
    opponent.vy = t.vy;
    opponent.throwingAnimTime = t.throwingAnimTime;
    opponent.ballPosition = {0.0f, t.handHeight, 0.0f};

    SceneObject& model = scene.CreateObject("OpponentModel", &holder.transform());
    model.transform().localScale = glm::vec3(t.modelScale);
    SceneObject& body = BuildFighterBody(&model.transform(), Color::FromBytes(52, 168, 84));
    opponent.anim = body.GetComponent<Animator>();

    // The hand hangs from the holder and not from the model, so modelScale does not affect its
    // offset. Because the holder is turned half a circle, the local offset of 0.35 and 0.25 points
    // towards negative x and z in the world.
    SceneObject& hand = scene.CreateObject("OpponentHand", &holder.transform());
    hand.transform().localPosition = {0.35f, t.handHeight, 0.25f};
    opponent.handTrans = &hand.transform();
    // Created without a parent, so balls placed under it do not inherit the holder's position or
    // turn.
    opponent.greenBallsTransf = &scene.CreateObject("GreenBalls").transform();
}

}  // namespace hb
