#pragma once
// The playable characters' scenes, one per character of the catalogue: "Character" + the character's
// Scene, holding one root object tagged "Player" with the character, its walker, animator and looks.

#include <string>

#include "engine/scene/Prefab.h"

namespace game {

// The figure of a character on the character board: its look and its own clips, drawn among the
// interface (on its sorting layer), named after the character's Scene. Built once per character.
engine::PrefabRef CharacterFigure(const std::string& scene);

// Registers a scene for every listed character; calling it again registers the same scenes.
void RegisterCharacterScenes();

}  // namespace game
