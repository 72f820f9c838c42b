#pragma once

#include "app/options.h"

namespace hb {

class GameSession;

// Plays the session in a window: real time is turned into fixed frames (as many as are
// due before each draw, at most a few, so a stall does not spiral), then the frame is
// drawn (never before the first frame has run). Losing focus pauses the game and its sound.
// Returns the process exit status.
int RunWindowed(GameSession& session, const Options& options);

}  // namespace hb
