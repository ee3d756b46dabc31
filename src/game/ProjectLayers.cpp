#include "game/ProjectLayers.h"

#include "engine/core/Layers.h"

namespace game {

void DefineProjectLayers() {
    // User layers start at 8; the lower numbers belong to the engine's built-in layers.
    engine::Layers::Define(8, "Digger");
    engine::Layers::Define(9, "Cube");
    engine::Layers::Define(10, "Enemy");
    engine::Layers::Define(11, "Coin");
    engine::Layers::Define(12, "Lights");
    engine::Layers::Define(13, "Ragdoll");
    engine::Layers::Define(14, "Gui");
    engine::Layers::Define(15, "UISingle");
    // The side-scroller prototype stands on it.
    engine::Layers::Define(16, "Ground");
}

}  // namespace game
