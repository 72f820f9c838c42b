#pragma once

#include <array>

#include <glm/glm.hpp>

#include "arena/match_view.h"
#include "engine/handle.h"
#include "engine/templates.h"

namespace hb {

class Button;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
class Transform;

// What the gameplay scene's builder hands the match controller: its panels, the markers on
// them and the parents of what the match spawns. The controller only shows, hides and fills
// them; an empty one is skipped. The part the battle and the screens between matches reach
// through the match view is its base.
struct MatchSceneRefs : MatchViewRefs {
    Handle<Transform> colorTrans;  // parent of splashes, blood and explosions
    Template bossUITemplate;       // the boss banner of the boss intro
    Handle<SceneObject> startupPanel, dragToAimPanel, scoreboardPanel, opponentIDPanel,
        powerGaugePanel, victoryPanel, victoryBossPanel, lossPanel, ratingPanel;
    Handle<SceneObject> victoryShadeObj, lossShadeObj, chestroomShadeObj;
    Handle<Button> rematchButton;
    Handle<RectTransform> powerPointer;
    Handle<RectTransform> opponentIDRect;
    std::array<Handle<RectTransform>, 2> scoreBG;  // by side: red, green
    std::array<Handle<Transform>, 2> scoreTransfs;
    Handle<Text> moneyText, moneyTextLoss;
    std::array<Handle<SceneObject>, 3> progressTransfs;
    Handle<ParticleSystem> fireworksPS0, fireworksPS1, fighterHitPS;
    // Where the opponent stands; its identity panel is placed over it.
    Handle<Transform> opponentTransf;
};

// The match's tuning from the scene's data.
struct MatchTuning {
    float ballRange = 0;  // radius of a green ball's splash; a red one's is half as big again
    float bombRange = 0;  // radius of a bomb's blast
    float boxSpeed = 0;   // how fast the boxes and bombs sink in the line-up, units per second
    float g = 0;
    glm::vec3 startVelocity{0.0f};
};

}  // namespace hb
