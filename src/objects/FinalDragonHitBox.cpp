#include "objects/FinalDragonHitBox.h"

#include "world/World.h"

namespace game {

void FinalDragonHitBox::OnPhysicsTick() {
    const FinalDragon* boss = Dragon.Get();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (boss && boss->HitPoints <= 0 && world && world->GetTile(Coord) == this) RemoveCoord();
}

}  // namespace game
