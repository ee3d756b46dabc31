#pragma once
// The game scene's day cycle (four keyframes: night, dawn, day, dusk), the light camera that draws the
// section lights into the light map, the light map laid over the world, and the background sets that
// dress the sections (walls, roots, crystals, fossils and lanterns).

#include <vector>

#include "engine/scene/Prefab.h"

namespace engine {
class Camera;
}

namespace game {

class Game;

void BuildDayAndLights(Game& game, engine::Camera& gameCamera);
// The dressing sets the world hands its sections.
std::vector<engine::PrefabRef> BackgroundSets();

}  // namespace game
