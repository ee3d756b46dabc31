#pragma once
// Base of every object that occupies a grid cell: its cell, its companions (mover, projectile,
// breaking), its kind, its coins and a few flags, the thirteen operations through which grid objects
// deal with each other, and the questions the movers, the world and the character ask of whatever
// they meet. Each kind of object overrides the ones it needs, so that a new kind is one class and
// nobody who meets it changes.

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

    // What the movers, the world and the character ask of the objects they meet.
    //
    // A creature the character kills: a walker placed over one sinks through it, it never walks onto
    // ground that gives way underfoot, its death counts for the combo and the missions, and the world
    // counts those left alive in a level.
    virtual bool IsEnemy() const { return false; }
    // Gives way under whoever stands on it (the cracked floor).
    virtual bool GivesWayUnderfoot() const { return false; }
    // Its walker sets the animator's "move" trigger at every walk request (not the squash-follow
    // block, which animates its own chase).
    virtual bool TriggersWalkAnimation() const { return true; }
    // Stays in play when it falls unseen into a loading section, where other objects are broken: the
    // chicken, and the player's character (broken there it would leave a run that can neither go on
    // nor end).
    virtual bool KeptWhenLostFromView() const { return false; }
    // Makes way for the player's character: the character may walk into its cell, and a side move
    // that finds it right beside takes it out of the grid instead of striking it (the chicken).
    virtual bool MakesWayForCharacter() const { return false; }
    // How the character's swing meets it when it is in the cell being struck: not at all; batted
    // back, the strike going on (a fireball that has just burst against the character); batted back
    // in place of the strike (the boss's fireball).
    enum class Parry { None, ThenStrike, Instead };
    virtual Parry SwingParry() const { return Parry::None; }
    // A strike reaching further (the fire hammer) stops at it even when it breaks (the push block).
    virtual bool StopsReachingStrike() const { return false; }
    // A downward strike that breaks a solid floor goes on into it right behind (enemies, spikes).
    virtual bool StruckThroughFloor() const { return false; }
    // The character bumped into it with a blocked step. True when the object answers the bump itself
    // (the boss's body); false for the plain clang of an unbreakable block.
    virtual bool OnHammerBump() { return false; }
    // Its shots sweep its whole row, so coin placement leaves the row empty (the shooter, the crusher).
    virtual bool SweepsRow() const { return false; }
    // A block that slides when pushed and strikes in its pusher's name (an enemy it runs over is
    // credited to the pusher).
    virtual bool IsPushedBlock() const { return false; }
    // The last object that pushed it, in whose name its blows are struck; none when nobody has.
    virtual WorldObject* Pusher() const { return nullptr; }
    // Takes its cell from where it stands in its section when the section is set up (not the chasing
    // dragon, which moves over the grid on its own).
    virtual bool TakesCellFromPlace() const { return true; }

    // Has a Breakable, and it is broken.
    bool Broken() const;
    // The object's height lies strictly within the game camera's view, 0.4 units to spare on both
    // edges; true while there is no game camera to ask.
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
