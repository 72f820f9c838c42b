#pragma once

#include <string_view>

namespace hb {

// The prop meshes the terrains are dressed with, each registered once under its id. Every
// prop stands on its origin (y = 0 is the ground) and is authored at about its natural size
// in world units; the builder scales and turns copies of it.
namespace terrain_props {

inline constexpr std::string_view kTree = "terrain_tree";  // round leafy tree
inline constexpr std::string_view kBush = "terrain_bush";
inline constexpr std::string_view kRock = "terrain_rock";    // light grey: tint it
inline constexpr std::string_view kFence = "terrain_fence";  // 2 units along x
inline constexpr std::string_view kStand = "terrain_stand";  // bleachers facing -z
inline constexpr std::string_view kCactus = "terrain_cactus";
inline constexpr std::string_view kMesa = "terrain_mesa";  // layered sandstone butte
inline constexpr std::string_view kPine = "terrain_pine";  // snowy fir
inline constexpr std::string_view kSnowman = "terrain_snowman";
inline constexpr std::string_view kPalm = "terrain_palm";
inline constexpr std::string_view kUmbrella = "terrain_umbrella";  // beach parasol
inline constexpr std::string_view kDeadTree = "terrain_dead_tree";
inline constexpr std::string_view kVolcano = "terrain_volcano";  // the far mountain

// Registers every prop mesh not registered yet.
void RegisterAll();

}  // namespace terrain_props
}  // namespace hb
