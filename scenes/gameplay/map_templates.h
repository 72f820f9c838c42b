#pragma once

#include "engine/templates.h"

namespace hb {

struct MapData;

// The object template of one map: its root carries the Map numbers, and its three
// containers hold the box stacks (tagged "Box"), the grey fighters standing on them or on
// the ground, and the bombs. Each Instantiate builds a fresh copy from the data.
Template MakeMapTemplate(const MapData& data, float floorY, float boxHeight);

}  // namespace hb
