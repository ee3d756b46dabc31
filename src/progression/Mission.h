#pragma once
// A mission's goal: a kind of gameplay event and how many of them to count.

#include "game/MissionType.h"

namespace game {

struct Mission {
    MissionType Type = MissionType::None;
    // The target, at least 1.
    int Count = 1;
};

}  // namespace game
