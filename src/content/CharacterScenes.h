#pragma once
// The playable characters' scenes, one per character of the catalogue: "Character" + the character's
// Scene, holding one root object tagged "Player" with the character, its walker, animator and looks.

namespace game {

// Registers a scene for every listed character; calling it again registers the same scenes.
void RegisterCharacterScenes();

}  // namespace game
