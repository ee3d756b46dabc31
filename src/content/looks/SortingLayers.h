#pragma once
// The drawing order of the game world, back to front. Renderers take one of these as their sorting
// layer; within a layer the sorting order puts a block's edges over its middle.

namespace game::sorting {

inline constexpr int Backdrop = -30;  // the shaft's far wall and the rock beside the shaft
inline constexpr int Dressing = -20;  // background pieces of the sections
inline constexpr int Blocks = 0;      // every grid block
inline constexpr int Hazards = 5;     // spikes and the rays of the bars blocks
inline constexpr int Pickups = 10;    // coins and coin glows
inline constexpr int Creatures = 20;  // enemies and the dragon
inline constexpr int Character = 30;  // the player's character
inline constexpr int Effects = 40;    // break bursts, dust, sparks

// Orders inside the block layer.
namespace block {
inline constexpr int Middle = 0;
inline constexpr int Band = 1;  // top light and bottom shade
inline constexpr int Edge = 2;  // the dark outline of open sides
inline constexpr int Ornament = 3;
inline constexpr int Overlay = 4;  // cracks, bars, glows
}  // namespace block

}  // namespace game::sorting
