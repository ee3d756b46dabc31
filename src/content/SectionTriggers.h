#pragma once
// The behaviour of the named trigger areas of section files: the camera frame "CameraFrame" and the
// swipe tutorial's area. The end of a level needs no area: the world credits it when the character
// reaches the section that opens the next level.

namespace game {

// Call it before section copies are made.
void RegisterSectionTriggers();

}  // namespace game
