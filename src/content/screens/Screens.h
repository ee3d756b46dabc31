#pragma once
// The screens of the game scene, built under the GUI's root object and entered in the screen registry.

namespace engine {
class Object;
}

namespace game {

// Builds every screen under guiRoot (the object carrying the Gui and its registry). Runs inside the
// scene's creation batch.
void BuildScreens(engine::Object* guiRoot);

}  // namespace game
