#pragma once

namespace hb {

class GameManager;
class Transform;

// The match panels of the gameplay canvas (start panel with the money and the tournament
// progress, the aim prompt, the scoreboard, the opponent's identity and the boss banner
// template), wired into the controller's fields.
void BuildMatchPanels(GameManager& manager, Transform& canvas);

}  // namespace hb
