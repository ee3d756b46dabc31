#pragma once
// The character template "Digger": a grid object tagged "Player" with its walker, breaking companion,
// animator, effects and sounds. The model is drawn from shapes: a miner with a helmet and a hammer.

#include "engine/scene/Prefab.h"

namespace game {

// The same recipe every call; each copy is a fresh character.
engine::PrefabRef DiggerPrefab();

}  // namespace game
