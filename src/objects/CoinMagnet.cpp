/*
 * Compares the owner's cell with the last one on each tick and strikes the neighbours only on a
 * change; the stored cell starts as None, so the first real cell counts as a change too.
 */
#include "objects/CoinMagnet.h"

#include "world/Coin.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

void CoinMagnet::OnStarted() {
    wo = GetComponent<WorldObject>();
}

void CoinMagnet::OnTick() {
    WorldObject* self = wo.Get();
    if (!self || self->Coord == lastCoord) return;
    HitCoin(engine::Vector3::Right());
    HitCoin(engine::Vector3::Left());
    HitCoin(engine::Vector3::Up());
    lastCoord = self->Coord;
}

void CoinMagnet::HitCoin(const engine::Vector3& dir) {
    WorldObject* self = wo.Get();
    if (!self || !World::HasInstance()) return;
    WorldObject* tile = World::Instance().GetTile(self->Coord + game::Coord(dir));
    if (tile && dynamic_cast<Coin*>(tile)) tile->OnHit(dir, self, nullptr);
}

}  // namespace game
