#pragma once
// The kind of a grid object, as the missions count it when the player breaks one.

namespace game {

enum class WorldObjectType : int {
    None = 0,
    Coin = 1,
    Floor = 2,
    CrackedFloor = 3,
    WarriorPig = 4,
    WildPig = 5,
    Spider = 6,
    Crab = 7,
    Spike = 8,
    Cart = 9,
    FireballCube = 10,
};

}  // namespace game
