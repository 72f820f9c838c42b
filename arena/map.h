#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace hb {

class Transform;

// The root of every map copy: the opponent's numbers for this map and the three
// containers of its fighters, boxes and bombs.
class Map : public Component {
public:
    float opponentCDUpperBound = 0;
    float opponentCDLowerBound = 0;
    float accuracyUpper = 0;
    float accuracyLower = 0;
    float accuracyLowest = 0;
    Handle<Transform> fightersTransf;
    // Each child is a box tagged "Box" with a collider; its first child carries the mesh
    // renderer that takes a ball's colour.
    Handle<Transform> boxesTransf;
    Handle<Transform> bombsTransf;
};

}  // namespace hb
