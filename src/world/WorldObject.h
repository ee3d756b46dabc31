#pragma once
// Base of every object that occupies a grid cell: its cell, its companions (mover, projectile,
// breaking), its kind, its coins and a few flags, and the thirteen operations through which grid
// objects deal with each other. Each kind of object overrides the ones it needs.

#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "world/Coord.h"
#include "world/WorldObjectType.h"

namespace engine {
class BoxCollider2D;
class Collider;
class Animator;
}  // namespace engine

namespace game {

class Walker;
class Projectile;
class Breakable;
class TileParts;

class WorldObject : public engine::Component {
public:
    game::Coord Coord{0, 0, 0};
    engine::Ref<game::Walker> Walker;
    engine::Ref<game::Projectile> Projectile;
    engine::Ref<game::Breakable> Breakable;
    engine::Ref<engine::BoxCollider2D> Collider;
    engine::Ref<engine::Animator> Animator;
    std::vector<engine::Ref<game::TileParts>> TileParts;
    // The kind's identifier (32 lowercase hexadecimal digits), compared for side drawing and for the
    // side-wall and floor tests.
    std::string TemplateId;
    int Coins = 0;
    // A solid cell: stops walkers, fire, explosions and shaft counting.
    bool Hermetic = false;
    bool Slippery = false;
    // Never entered in a section's matrix.
    bool IsTrigger = false;
    // Turned half way round when the section is mirrored.
    engine::Ref<engine::Object> FlipContent;
    bool DebugLog = false;
    bool IncludeInEditor = true;
    bool Disarmed = false;
    game::WorldObjectType WorldObjectType = game::WorldObjectType::None;
    // Sticks out of the section's left or right wall (swapped by mirroring).
    bool Outleft = false;
    bool Outright = false;
    // The collider's bounds when the object was created.
    engine::Bounds Bounds;
    engine::Ref<engine::Collider> ComponentCollider;

    void OnCreated() override;

    // The thirteen operations, in this order.
    virtual void OnSteppedOn(WorldObject* stepper);
    virtual void OnGrounded();
    // Breaks the object through its Breakable and passes its coins to the hitter.
    virtual void OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium);
    virtual bool BreakableBy(WorldObject* hitter);
    virtual void Initialize();
    virtual void Flip();
    virtual bool CanMoveTo(game::Coord newCoord, WorldObject* occupant);
    // Takes a normalized cell: updates the matrices, the cell, and the scene parent when the section changes.
    virtual void MoveCoord(game::Coord newCoord);
    virtual bool OnMoveTo(const engine::Vector3& direction, WorldObject* wo);
    virtual void StoppedBeforeFall();
    virtual void IncrementCoins(WorldObject* source, int coins);
    // Leaves the section's matrix; the object keeps its cell.
    virtual void RemoveCoord();
    virtual void Disarm();

    // Has a Breakable, and it is broken.
    bool Broken() const;
    // The object's height lies within the game camera's view, give or take 0.4 units; true while
    // there is no game camera.
    bool OnScreen() const;
    // This component and the mover and projectile companions, off and on again.
    void DisableWithComponents();
    void EnableWithComponents();
    engine::BoxCollider2D* GetCollider() const;
    engine::Collider* GetColliderComponent() const;

    // "name (Kind)", the text of the object in log messages.
    std::string ToString() const;
};

}  // namespace game
