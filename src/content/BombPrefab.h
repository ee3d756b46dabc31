#pragma once
// The bomb's recipe: the hidden bomb object with its 3D box, and its fire, bursts of flame and smoke
// that the blast moves from cell to cell.

#include "engine/scene/Prefab.h"

namespace game {

engine::PrefabRef BombPrefab();

}  // namespace game
