#pragma once
// The scene "Game": every long-lived object of a play. In creation order: the GUI root with its
// camera, its screen registry and every screen; the input; the object pool; the world with its
// section catalogue; the follow camera rig; the game object with the world's and the character's
// hosts, the item definitions, the environment variants and the templates of the dragon and the
// chicken. The GUI comes first (and starts first), because the game object reads the screen
// registry in its own start step.

namespace game {

inline constexpr const char* GameSceneName = "Game";

// Registers the scene and everything it needs (block kinds, the coin, the section triggers, the
// character scenes); calling it again changes nothing.
void RegisterGameScene();

}  // namespace game
