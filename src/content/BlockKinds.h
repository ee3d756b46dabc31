#pragma once
// The block kinds that section files name: "Cube", "UnbreakableCube", "SideWall", "CrackedCube",
// "PushCube", "CoinCube", "GiftCube", "Spike" and "BarsCube", built in code with their grid behaviour and colliders.
// Their looks come with the block looks.

#include <string_view>

#include "world/TileMap.h"

namespace game {

// Registers every block kind with ObjectKinds; calling it again changes nothing.
void RegisterBlockKinds();

// The template ids of the kinds (what side drawing and the wall and floor tests compare).
namespace BlockIds {
inline constexpr std::string_view Cube = "3f0c6a1d9b2e4f5a8c7d6e5f4a3b2c1d";
// The side walls and the unbreakable blocks are the pair that side drawing joins.
inline constexpr std::string_view UnbreakableCube = TileMap::UnbreakableId;
inline constexpr std::string_view SideWall = TileMap::SideWallId;
inline constexpr std::string_view CrackedCube = "7a4e2c9f1b3d5e6f8a0b1c2d3e4f5a6b";
inline constexpr std::string_view PushCube = "c2d4e6f8a0b1c3d5e7f9a1b3c5d7e9f0";
inline constexpr std::string_view CoinCube = "5e8b1f3a7c9d2e4f6a8b0c1d3e5f7a9b";
inline constexpr std::string_view GiftCube = "9d1c3b5a7e9f0a2b4c6d8e0f1a3b5c7d";
inline constexpr std::string_view Spike = "e4f6a8b0c2d4e6f8a0b2c4d6e8f0a1b3";
inline constexpr std::string_view BarsCube = "1b3d5f7a9c0e2a4c6e8a0c2e4a6c8e0a";
}  // namespace BlockIds

}  // namespace game
