#pragma once

#include "engine/templates.h"
#include "scenes/content/glow_burst.h"

namespace hb {

// A template for the effect pools: a glow burst that waits to be played, with the pooled
// effect component that sends it back once its dots are gone. The battle's bursts and the
// chest room's are both made this way.
Template PooledBurstTemplate(const GlowBurst& look);

}  // namespace hb
