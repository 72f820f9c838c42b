#pragma once

namespace hb {

class GameManager;
class Transform;

// Who plays: the flags, the country look-up, the player's card with its name input on the
// start panel (next to a second place for the opponent), and the identity labels wired to
// the opponent panel that BuildMatchPanels made.
void BuildIdentityPanels(GameManager& manager, Transform& canvas);

}  // namespace hb
