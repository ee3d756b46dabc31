#pragma once
// Who the moving blocks strike and credit: the player's character (subclasses included), the
// enemies and the chicken, and the blocks' own mission reports.

#include "game/MissionType.h"
#include "objects/Chicken.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game::creatures {

inline bool IsPlayer(const WorldObject* wo) {
    return dynamic_cast<const Digger*>(wo) != nullptr;
}

// The player's character or an enemy: what the smashing blocks, the falling spikes and the crusher
// strike rather than stop at.
inline bool IsCreature(const WorldObject* wo) {
    return wo && (IsPlayer(wo) || wo->IsEnemy());
}

inline bool IsChicken(const WorldObject* wo) {
    return dynamic_cast<const Chicken*>(wo) != nullptr;
}

inline void Report(MissionType type) {
    if (DiggerHost* host = DiggerHost::Find(); host && host->UpdateProgress) host->UpdateProgress(type);
}

inline World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

}  // namespace game::creatures
