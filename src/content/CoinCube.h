#pragma once
// The coin: a grid object worth one coin that the character collects on contact (a 3D trigger box),
// by standing on it or by striking it. It is pooled under its name "CoinCube".

#include "engine/scene/Prefab.h"

namespace game {

engine::PrefabRef MakeCoinCube();
// Registers the coin as the "CoinCube" kind, replacing a plainer one registered before it. Call it
// before section files are read, so that their coins are these.
void RegisterCoinCube();

}  // namespace game
