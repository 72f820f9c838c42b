#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace hb {

class FPSManager;
class Fighter;
class GameManager;
class Opponent;
class SoundManagerBase;

// The pieces of the automation dump that describe the world rather than the match panels.
// Each gives the JSON of one dump field; the session decides when a field applies.

// Millimetres are enough, and keep the dump short and stable.
nlohmann::ordered_json DumpVec3(const glm::vec3& v);

// The main camera: position, vertical field of view and background colour; null without one.
nlohmann::ordered_json DumpCamera();
// The theme shown now: index, name, and the ambient and fog colours in force; null before the
// first stage set one up.
nlohmann::ordered_json DumpTheme();
// Every ball shown, in a hand or in flight.
nlohmann::ordered_json DumpBalls();
// The current map's boxes while they stand, and its bombs.
nlohmann::ordered_json DumpBoxes(const GameManager& gm);
nlohmann::ordered_json DumpBombs(const GameManager& gm);
// The power gauge's pointer and what a tap would give now.
nlohmann::ordered_json DumpGauge(const GameManager& gm);
// The throw loop's target, aim point and timing, added to the opponent's object.
void AddOpponentThrow(const Opponent& opponent, nlohmann::ordered_json& out);
// A fighter's steering, animation and dress, added to its object.
void AddFighterDetails(const Fighter& f, nlohmann::ordered_json& out);
// The starting quality the machine's band chose: its graphic level and the share of the
// screen the 3D view is drawn at. What a window's frame watch makes of it later is left out,
// since it follows the real time frames take: a recorded run and its replay dump the same.
nlohmann::ordered_json DumpGraphics(const FPSManager& fps);
// The effects started since the last call, oldest first; empties the manager's list.
nlohmann::ordered_json DrainSounds(SoundManagerBase& sounds, uint64_t& dropped);

}  // namespace hb
