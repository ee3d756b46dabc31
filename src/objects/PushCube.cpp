/*
 * A side blow sends the block sliding, and a blow from any other direction goes to the base class.
 * Landing or running into something, it strikes what ShouldHit admits, and a slide goes on only
 * when the obstacle ends up broken. RedirectCoins ties these together: it remembers who gave the
 * last side blow, and that object is named as the hitter of whatever the block strikes and is
 * passed the coins.
 */
#include "objects/PushCube.h"

#include "engine/audio/AudioSource.h"
#include "objects/Creatures.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/Walker.h"

namespace game {

bool PushCube::ShouldHit(const WorldObject* wo) {
    if (!wo) return false;
    return wo->IsEnemy() || dynamic_cast<const Coin*>(wo) || dynamic_cast<const PushCube*>(wo) ||
           creatures::IsPlayer(wo);
}

bool PushCube::Strike(const engine::Vector3& direction, WorldObject* wo) {
    WorldObject* pusher = RedirectCoins.Get();
    wo->OnHit(direction, pusher ? pusher : this, this);
    return wo->Broken();
}

void PushCube::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (!Direction::IsSide(direction)) {
        WorldObject::OnHit(direction, hitter, medium);
        return;
    }
    // Set before the strike below, because Strike reads it to name the hitter.
    RedirectCoins = hitter;
    World* world = creatures::TheWorld();
    if (!world) return;
    const game::Coord side = world->NormalizeCoord(Coord + game::Coord(direction));
    if (WorldObject* wo = world->GetTile(side)) {
        // An object that ShouldHit refuses, or that is not broken by the strike, counts as not
        // cleared.
        const bool cleared = ShouldHit(wo) && Strike(direction, wo);
        if (!cleared) {
            // Pushed against something that holds: the block gives way itself.
            WorldObject::OnHit(direction, hitter, medium);
            return;
        }
    }
    if (game::Walker* walker = Walker.Get()) walker->Move(direction);
    if (engine::AudioSource* audio = HitAudio.Get()) audio->Play();
}

bool PushCube::OnMoveTo(const engine::Vector3& direction, WorldObject* wo) {
    // A broken obstacle lets the block slide on in the same direction; the stop sound is for one
    // that holds.
    if (ShouldHit(wo) && Strike(direction, wo)) {
        if (game::Walker* walker = Walker.Get()) walker->Move(direction);
    } else if (engine::AudioSource* audio = StopAudio.Get()) {
        audio->Play();
    }
    return false;
}

void PushCube::OnGrounded() {
    World* world = creatures::TheWorld();
    if (!world) return;
    WorldObject* below = world->GetTile(world->NormalizeCoord(Coord + game::Coord::Down));
    if (ShouldHit(below)) Strike(engine::Vector3::Down(), below);
}

void PushCube::IncrementCoins(WorldObject* source, int coins) {
    // The block keeps none: without a pusher they are dropped.
    if (WorldObject* pusher = RedirectCoins.Get()) pusher->IncrementCoins(source, coins);
}

void PushCube::Disarm() {
    WorldObject::Disarm();
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(engine::Vector3::Up(), nullptr);
}

}  // namespace game
