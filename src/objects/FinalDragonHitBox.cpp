/*
 * Each physics step this looks at the boss's HitPoints, and once they are used up the cell leaves
 * the grid and switches its renderers off, provided it still holds its tile.
 */
#include "objects/FinalDragonHitBox.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "world/World.h"

namespace game {

void FinalDragonHitBox::OnPhysicsTick() {
    const FinalDragon* boss = Dragon.Get();
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    if (!boss || boss->HitPoints > 0 || !world || world->GetTile(Coord) != this) return;
    RemoveCoord();
    // The way is open, and looks it.
    for (engine::Renderer* look : Owner().GetComponentsInChildren<engine::Renderer>())
        look->SetEnabled(false);
}

}  // namespace game
