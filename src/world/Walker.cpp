/*
 * Moves an object that walks and falls through the grid, keeping its continuous position and its
 * grid cell in step. Each physics tick looks up the block under the walker's cell, runs either the
 * air step or the ground step, and then feeds the animator. Move and Stop only set the wanted
 * direction; the ground step turns it into speed, or into a trajectory that settles the walker on
 * its column's centre. Blocked moves and stops before a drop are remembered and reported to the
 * world object once the walker has settled.
 */
#include "world/Walker.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

constexpr const char* PlayerTag = "Player";
// How far a freshly placed walker may sink before it stops looking.
constexpr int MaxSinkCells = 20;

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

// The cell centre, or zero for a cell of no live section (asked every step, so no warning).
engine::Vector3 CentreOf(const World& world, const Coord& c) {
    // StepInAir takes zero to mean that there is no centre to slide to.
    return world.GetSection(c.Section) ? world.GetPositionFromCoord(c) : engine::Vector3::Zero();
}

}  // namespace

void Walker::Initialize() {
    if (initialized) return;
    Movable::Initialize();
    WorldObject* wo = Wo.Get();
    World* world = TheWorld();
    if (!wo || !world) return;
    // Sinks the walker to the first solid block below it, destroying enemies and collecting coins
    // on the way. It stops at the end of the stack or after MaxSinkCells cells.
    for (int i = 0; i < MaxSinkCells; ++i) {
        const Coord below = world->NormalizeCoord(wo->Coord + Coord::Down);
        if (!world->IsCoordValid(below)) break;
        WorldObject* tile = world->GetTile(below);
        if (tile && tile->IsEnemy()) {
            tile->RemoveCoord();
            engine::DestroyImmediate(&tile->Owner());
        } else if (dynamic_cast<Coin*>(tile)) {
            // The sum saturates instead of wrapping, and it is read before the coin is destroyed.
            wo->Coins = engine::Mathf::SaturatingAdd(wo->Coins, tile->Coins);
            tile->RemoveCoord();
            engine::DestroyImmediate(&tile->Owner());
        } else if (tile) {
            break;
        }
        wo->MoveCoord(below);
        SetPosition(world->GetPositionFromCoord(below));
    }
}

void Walker::Move(const engine::Vector3& direction) {
    WorldObject* wo = Wo.Get();
    if (!wo) return;
    // On slippery ground a new direction is refused only while already moving, so a walker at rest
    // can still set off.
    if (World* world = TheWorld(); world && Moving()) {
        const WorldObject* below = world->GetTile(world->NormalizeCoord(wo->Coord + Coord::Down));
        if (below && below->Slippery) return;
    }
    if (AnimatorActive() && wo->TriggersWalkAnimation() && !Owner().CompareTag(PlayerTag)) SetTrigger("move");
    Direction = direction;
}

void Walker::Stop() {
    WorldObject* wo = Wo.Get();
    if (!wo) return;
    if (World* world = TheWorld()) {
        const WorldObject* below = world->GetTile(world->NormalizeCoord(wo->Coord + Coord::Down));
        // Slippery ground also refuses the stop, and the walker keeps sliding in its direction.
        if (below && below->Slippery) return;
    }
    // Drops the pending reports too, so an old obstacle or ledge is not announced after the stop.
    moveTo.Reset();
    Direction = engine::Vector3::Zero();
    stoppedBeforeFall = false;
}

void Walker::Jump(float velocity) {
    // Clearing the flag sends the next tick to StepInAir; StepOnGround would reset the upward
    // speed to zero.
    IsGrounded = false;
    Velocity.y = velocity;
}

void Walker::InstantGround() {
    WorldObject* wo = Wo.Get();
    World* world = TheWorld();
    if (!wo || !world) return;
    WorldObject* ground = world->GetTile(world->NormalizeCoord(wo->Coord + Coord::Down));
    if (!ground) return;
    // Takes the ground's x as well as the height, unlike the tick steps, which use only y.
    SetPosition(GroundedPosition(ground));
    IsGrounded = true;
}

engine::Bounds Walker::GetBounds(const WorldObject* wo) {
    const engine::BoxCollider2D* box = wo ? wo->GetCollider() : nullptr;
    return box ? box->GetBounds() : engine::Bounds();
}

engine::Vector3 Walker::GroundedPosition(const WorldObject* ground) const {
    const engine::Bounds g = GetBounds(ground);
    const engine::Bounds own = GetBounds(Wo.Get());
    // Puts the bottom of the walker's collider on the top of the ground's, allowing for a collider
    // set off from the position. Ground centre 2 with extent 0.5, own extent 0.4, own centre 5.1
    // and position 5 give 2 + 0.5 + 0.4 - 5.1 + 5 = 2.8.
    return g.Center + engine::Vector3(0, g.Extents.y + own.Extents.y - own.Center.y + Position().y, 0);
}

bool Walker::AnimatorActive() const {
    const engine::Animator* animator = Animator.Get();
    return animator && animator->IsActiveAndEnabled();
}

void Walker::SetTrigger(const char* name) {
    if (AnimatorActive()) Animator->SetTrigger(name);
}

void Walker::OnPhysicsTick() {
    if (!initialized) return;
    WorldObject* wo = Wo.Get();
    World* world = TheWorld();
    if (!wo || !world) return;
    WorldObject* ground = world->GetTile(world->NormalizeCoord(wo->Coord + Coord::Down));
    const engine::Vector3 centre = CentreOf(*world, wo->Coord);

    // A grounded walker that still has sideways speed stays in the ground step when the floor is
    // missing, so it settles on its column before it falls.
    if (!IsGrounded || (Velocity.x == 0 && !ground)) {
        StepInAir(*wo, ground, centre);
    } else {
        StepOnGround(*wo, ground, centre);
    }
    FeedAnimator();
}

void Walker::StepInAir(WorldObject& wo, WorldObject* ground, const engine::Vector3& centre) {
    World& world = *TheWorld();
    const float step = engine::Time::DeltaTime();
    IsGrounded = false;
    // A plan started on the ground would be stale after the fall; landing off centre starts a new
    // one.
    trajectory.Cancel(*this);
    Velocity.x = 0;

    if (Owner().CompareTag(PlayerTag)) {
        Velocity += engine::Vector3(engine::Physics2D::Gravity * step);
    } else {
        Velocity += engine::Physics::Gravity * step;
    }
    // Falling is negative, so MaxFallVelocity is the lower bound and MinFallVelocity the upper
    // one, which also limits a jump.
    Velocity.y = std::clamp(Velocity.y, MaxFallVelocity, MinFallVelocity);
    if (AirControl && Velocity.y < AirControlFallVelocity) Velocity.y = AirControlFallVelocity;

    const engine::Vector3 p = Position();
    float newY = p.y + Velocity.y * step;
    if (ground) {
        const float groundedY = GroundedPosition(ground).y;
        if (newY <= groundedY) {
            // The ground may break when stepped on, so Broken is read only afterwards; if it did,
            // the fall goes on through it.
            ground->OnSteppedOn(&wo);
            if (!ground->Broken()) {
                IsGrounded = true;
                wo.OnGrounded();
                newY = groundedY;
            }
        }
    }

    float newX = p.x + Velocity.x * step;
    if (AirControl && !(centre == engine::Vector3::Zero()) && centre.x != newX) {
        // Slide into the column's centre while sinking the last unit onto the cell's centre.
        const float h = 2 * std::clamp(newY - centre.y, 0.0f, 1.0f);
        // Eases the sideways offset from 1 down to 0: one unit above the centre h = 2 and e = 1,
        // half a unit above h = 1 and e = 0.5, a quarter above h = 0.5 and e = 0.0625.
        const float e = h < 1 ? 0.5f * h * h * h : 0.5f * ((h - 2) * (h - 2) * (h - 2) + 2);
        newX = newX >= centre.x ? centre.x + e : centre.x - e;
    }
    SetPosition({newX, newY, p.z + Velocity.z * step});
    if (IsGrounded) return;

    // The cell changes only once the walker has sunk past its centre, so until then the slide
    // above keeps aiming at the current column.
    if (newY < centre.y && !ground) {
        Coord next = wo.Coord + Coord::Down;
        if (AirControl) {
            // With air control the fall can turn diagonally. A block there that the walker can
            // break is hit first, and the diagonal is taken only if the cell is empty or the block
            // broke.
            const Coord sideways = world.NormalizeCoord(next + Coord(Direction));
            WorldObject* beside = world.GetTile(sideways);
            if (!beside || beside->BreakableBy(&wo)) {
                if (beside) beside->OnHit(Direction, &wo, nullptr);
                if (!beside || beside->Broken()) {
                    next = next + Coord(Direction);
                    if (game::Direction::Same(Direction, engine::Vector3::Left())) SetTrigger("fallLeft");
                    if (game::Direction::Same(Direction, engine::Vector3::Right())) SetTrigger("fallRight");
                }
            }
        }
        const Coord n = world.NormalizeCoord(next);
        if (world.IsCoordValid(n)) {
            const TileMap* section = world.GetSection(next.Section);
            // Objects that fall unseen into a loading section are done with. Never the chicken, and
            // never the player's character: breaking it here would take it out of play without its
            // death, leaving a run that can neither go on nor end.
            game::Breakable* breakable = wo.Breakable.Get();
            if (section && section->IsLoadingSection && !wo.KeptWhenLostFromView() && !wo.OnScreen() &&
                breakable) {
                breakable->Break(engine::Vector3::Zero(), nullptr);
            } else {
                wo.MoveCoord(n);
            }
        }
    } else if (Velocity.y > 0) {
        // While rising, the cell follows the position, but only into an empty cell.
        const Coord c = world.NormalizeCoord(world.GetCoordFromPosition(Position()));
        if (world.IsCoordValid(c) && !world.GetTile(c)) wo.MoveCoord(c);
    }
}

void Walker::StepOnGround(WorldObject& wo, WorldObject* ground, const engine::Vector3& centre) {
    World& world = *TheWorld();
    const float step = engine::Time::DeltaTime();
    Velocity.y = 0;
    if (ground) {
        engine::Vector3 p = Position();
        // The height is set again on every step, so the walker follows ground that moves.
        p.y = GroundedPosition(ground).y;
        SetPosition(p);
    }

    const float targetX = centre.x;
    const bool hasDirection = !game::Direction::IsZero(Direction);
    const Coord next = world.NormalizeCoord(wo.Coord + Coord(Direction));
    // A step off the grid (beside the columns, beyond the stack) is never allowed.
    const bool nextValid = world.IsCoordValid(next);
    WorldObject* tile = nextValid ? world.GetTile(next) : nullptr;
    const float nextX = nextValid ? world.GetPositionFromCoord(next).x : targetX;
    // The floor under the next cell; it decides whether a careful walker may go on.
    WorldObject* beyond = nextValid ? world.GetTile(world.NormalizeCoord(next + Coord::Down)) : nullptr;

    bool allowed = nextValid && wo.CanMoveTo(next, tile);
    // Enemies do not walk off a block that is giving way under them.
    if (ground && ground->GivesWayUnderfoot() && wo.IsEnemy()) allowed = false;
    // A missing floor and one that is not Hermetic both count as a drop.
    if (allowed && StopBeforeFall && (!beyond || !beyond->Hermetic)) {
        allowed = false;
        if (hasDirection && ground) stoppedBeforeFall = true;
    }

    if (!hasDirection || !allowed || !ground) {
        if (!allowed && hasDirection) {
            // Kept for the report after settling, since Direction is cleared just below. An empty
            // cell leaves no blocker to report.
            moveTo = tile;
            moveToDirection = Direction;
        }
        Direction = engine::Vector3::Zero();
        const float x = Position().x;
        if (!trajectory.Active() && std::fabs(x - targetX) > 0.01f) {
            // Speed leading away from the centre is dropped before planning: with the target at 2,
            // x at 2.3 and speed 1, the product is -0.3, so the plan starts from rest.
            if ((targetX - x) * Velocity.x < 0) Velocity.x = 0;
            trajectory.Setup(*this, {targetX, centre.y, centre.z});
        }
        // Apply is also true when no plan runs, so a walker standing still comes through here
        // every tick and keeps stepping on its ground.
        if (trajectory.Apply(*this)) {
            if (WorldObject* blocker = moveTo.Get()) {
                moveTo.Reset();
                wo.OnMoveTo(moveToDirection, blocker);
            }
            moveTo.Reset();
            if (ground) ground->OnSteppedOn(&wo);
            if (stoppedBeforeFall) {
                // Cleared before the call, so each stop is reported once.
                stoppedBeforeFall = false;
                wo.StoppedBeforeFall();
            }
            engine::Vector3 p = Position();
            p.x = targetX;
            SetPosition(p);
            trajectory.Cancel(*this);
            Velocity.x = 0;
        }
    } else {
        // Walking takes over from a settling plan, which would otherwise overwrite the position
        // and speed.
        trajectory.Cancel(*this);
        Velocity += Direction * (Acceleration * step);
    }

    // Limits the speed in either direction while keeping its sign.
    if (std::fabs(Velocity.x) > MoveSpeed) Velocity.x = std::copysign(MoveSpeed, Velocity.x);
    SetPosition(Position() + Velocity * step);

    if (allowed && !game::Direction::IsZero(Direction)) {
        const float x = Position().x;
        // The cell changes past the halfway point: between centres 3 and 4, x = 3.6 is 0.4 from
        // the next and 0.6 from its own, so the walker moves over.
        if (std::fabs(x - nextX) < std::fabs(x - targetX)) {
            if (ground) {
                ground->OnSteppedOn(&wo);
                if (ground->Broken()) {
                    // The floor gave way under the step: it is lost.
                    engine::Vector3 p = Position();
                    p.x = targetX;
                    SetPosition(p);
                    Velocity.x = 0;
                } else if (!wo.Broken()) {
                    wo.MoveCoord(next);
                    if (beyond) beyond->OnSteppedOn(&wo);
                }
            } else {
                wo.MoveCoord(next);
            }
        }
    }
}

void Walker::FeedAnimator() {
    if (!AnimatorActive()) return;
    engine::Animator& animator = *Animator;
    if (Owner().CompareTag(PlayerTag)) {
        // The flag records the search itself, so a character without a body is not searched again
        // every tick.
        if (!lookedForRigidBody) {
            playerRigidBody = GetComponent<engine::Rigidbody2D>();
            lookedForRigidBody = true;
        }
        if (engine::Rigidbody2D* body = playerRigidBody.Get()) body->AddForce({Velocity.x, Velocity.y});
        engine::Vector3 scale = Owner().LocalScale();
        // Speeds between -0.1 and 0.1 keep the last facing, so small settling movements do not
        // flip the character.
        if (Velocity.x >= 0.1f && !changeDirection) {
            changeDirection = true;
            scale.x = 1;
            Owner().SetLocalScale(scale);
        } else if (Velocity.x <= -0.1f && changeDirection) {
            changeDirection = false;
            scale.x = -1;
            Owner().SetLocalScale(scale);
        }
    }
    // Zero is not passed on, so the animator keeps the last falling speed after landing.
    if (Velocity.y != 0) animator.SetFloat("fallVelocity", Velocity.y);
    animator.SetBool("moving", Velocity.x != 0);
    animator.SetBool("falling", !IsGrounded);
}

}  // namespace game
