#pragma once
// The final boss and the end of the structure: the boss's body cells (the letter 'B' in section grids),
// its fireball, and the section area "FinalBoss" that stands the boss over those cells, with its
// clips, sounds and music, and the ending that its death starts (the sequence that sinks the
// structure and lets the character go).

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Prefab.h"

namespace engine {
class Object;
}

namespace game {

// When the boss's clips strike, in seconds after their trigger: the throw lets the fireball go, the
// bite snaps shut. A hit taken before then cuts the attack short.
inline constexpr float BossThrowTime = 0.7f;
inline constexpr float BossBiteTime = 0.9f;
// The ending sequence: the structure starts to sink at SinkStart and has sunk by SinkStart + SinkTime.
inline constexpr float EndingSinkStart = 1.0f;
inline constexpr float EndingSinkTime = 4.0f;
inline constexpr float EndingSinkDepth = 24.0f;
inline constexpr float EndingLength = 6.5f;

// The section area whose cells the boss's body fills.
inline constexpr const char* FinalBossTrigger = "FinalBoss";

engine::ControllerRef FinalDragonController();
// Draws the current character under copy for the ending's outro model. The ending keeps the children
// of copy, with their local places and scales, and throws copy itself away: the whole look is one
// child, which carries copy's scale (the character's facing).
void BuildOutroModel(engine::Object& copy);
engine::PrefabRef DragonFireballPrefab();

// Registers the body cells' kind and the "FinalBoss" area; call it before section copies are made.
void RegisterFinalBoss();

}  // namespace game
