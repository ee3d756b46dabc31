/*
 * Answers a step with an upward blow, takes one back unless a Digger broke on it, and settles at
 * initialization whether the tile stays.
 */
#include "objects/Spike.h"

#include "engine/scene/Object.h"
#include "player/Digger.h"
#include "world/World.h"

namespace game {

void Spike::Initialize() {
    WorldObject::Initialize();
    if (!EnableOnlyOnUnbreakable) return;
    World* world = World::HasInstance() ? World::GetInstance() : nullptr;
    const WorldObject* below =
        world ? world->GetTile(world->NormalizeCoord(Coord + game::Coord::Down)) : nullptr;
    // An empty cell below counts like a breakable block: the spike switches off and frees its own
    // cell.
    if (!below || below->Breakable) {
        Owner().SetActive(false);
        RemoveCoord();
    }
}

void Spike::OnSteppedOn(WorldObject* wo) {
    if (!wo) return;
    wo->OnHit(engine::Vector3::Up(), this, nullptr);
    if (wo->Broken() && dynamic_cast<Digger*>(wo)) return;
    OnHit(engine::Vector3::Down(), wo, nullptr);
}

}  // namespace game
