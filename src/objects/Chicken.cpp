/*
 * Queues the character's cells and uses them up one by one. Initialize places the chicken beside
 * the character and sets active, without which the physics tick does nothing. Each tick records
 * the character's cell, ends or starts a step, then deals with loss, re-entry, the falling sound
 * and giving up its cell. MoveSide notes the column and time by which a later tick ends the step.
 */
#include "objects/Chicken.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

}  // namespace

bool Chicken::Grounded() const {
    const game::Walker* walker = Walker.Get();
    return walker && walker->IsGrounded;
}

void Chicken::Initialize() {
    World* world = TheWorld();
    const Digger* player = DiggerHost::Player();
    if (world && player) {
        for (const game::Coord& side : {game::Coord::Left, game::Coord::Right, game::Coord::Up}) {
            const game::Coord cell = world->NormalizeCoord(player->Coord + side);
            // Left, right and upper neighbours are tried in that order; if none is valid and free,
            // active stays unset and the chicken does not follow.
            if (!world->IsCoordValid(cell) || world->GetTile(cell)) continue;
            SetPosition(world->GetPositionFromCoord(cell));
            MoveCoord(cell);
            queue.push_back(player->Coord);
            active = true;
            break;
        }
    }
    WorldObject::Initialize();
    StartRoutine(IdleAnimations());
}

engine::Routine Chicken::IdleAnimations() {
    for (;;) {
        co_await engine::WaitForSeconds(engine::EffectRandom::Range(2.0f, 10.0f));
        if (engine::Animator* animator = Animator.Get())
            animator->SetTrigger("idle" + std::to_string(engine::EffectRandom::Range(1, 3)));
    }
}

void Chicken::MoveSide(engine::Vector3 direction) {
    if (game::Walker* walker = Walker.Get()) walker->Move(direction);
    lastMoveCoord = Coord;
    lastMoveTime = engine::Time::GameTime();
}

void Chicken::OnDeactivated() {
    engine::Log::Info("Chicken disable", &Owner());
}

void Chicken::OnPhysicsTick() {
    if (!active) return;
    World* world = TheWorld();
    const Digger* player = DiggerHost::Player();
    game::Walker* walker = Walker.Get();
    if (!world || !player || !walker) return;

    // Only a change from the newest entry is recorded, so standing still does not fill the queue,
    // while a return to an older cell counts again.
    if (queue.empty() || player->Coord != queue.back()) queue.push_back(player->Coord);
    if (Coord.x != lastMoveCoord.x || engine::Time::GameTime() - lastMoveTime > StepTime) walker->Stop();

    TileMap* section = world->GetSection(Coord.Section);

    // The newest entry stays in the queue, so the chicken trails by one. At x 2 with entries at x
    // 3, 4 and 5, it steps right to 3, then to 4, and rests there.
    if (!walker->Moving() && queue.size() > 1) {
        const game::Coord entry = queue.front();
        queue.pop_front();
        engine::Vector3 direction = entry.x < Coord.x   ? engine::Vector3::Left()
                                    : entry.x > Coord.x ? engine::Vector3::Right()
                                                        : engine::Vector3::Zero();
        if (section && section->IsEnd && player->Coord == Coord &&
            Direction::Same(direction, engine::Vector3::Right())) {
            // The entry lies right of the shared cell here, so the sign is negative: with both at
            // x 4 and the entry at x 5, 4 - 5 gives a step left. If that cell cannot be entered,
            // the step right stands.
            const int toward = player->Coord.x - entry.x;
            const engine::Vector3 turned(static_cast<float>((toward > 0) - (toward < 0)), 0, 0);
            const game::Coord next = world->NormalizeCoord(Coord + game::Coord(turned));
            if (CanMoveTo(next, world->GetTile(next))) direction = turned;
        }
        if (!Direction::IsZero(direction)) MoveSide(direction);
    }

    game::Breakable* breakable = Breakable.Get();
    if (!section) {
        if (breakable) breakable->Break(engine::Vector3::Zero(), nullptr);
        return;
    }
    // Rows grow downward, so a character 21 rows below loses the chicken and one 20 rows below
    // does not; a chicken still falling is not judged.
    if (world->Ready && Grounded() && (player->Coord - Coord).y > LostAfterRows) {
        if (breakable) breakable->Break(engine::Vector3::Zero(), nullptr);
        return;
    }

    // Fallen unseen into a loading section: it drops in again from the top of the view, into a free
    // cell only (never over a block).
    const WorldHost* host = WorldHost::Find();
    const engine::Camera* camera = host ? host->GameCamera() : nullptr;
    if (section->IsLoadingSection && player->Position().y < Position().y && !OnScreen() && camera) {
        // Only the height of this point is used; the chicken keeps its own x and z.
        const float top = camera->ViewportToWorldPoint({0.5f, 1, -camera->Owner().Position().z}).y;
        const engine::Vector3 at(Position().x, top + 0.5f, Position().z);
        const game::Coord cell = world->GetCoordFromPosition(at);
        if (cell != game::Coord::None && world->IsCoordValid(cell) && !world->GetTile(cell)) {
            SetPosition(at);
            MoveCoord(cell);
        }
    }

    if (engine::AudioSource* loop = FallingLoop.Get()) {
        if (Grounded() && loop->IsPlaying()) {
            loop->Stop();
        } else if (!Grounded() && !loop->IsPlaying()) {
            loop->Play();
        }
    }

    // The last test keeps the chicken from clearing a cell that the grid holds for another object.
    if (Grounded() && player->Coord == world->NormalizeCoord(Coord + game::Coord::Down) &&
        world->GetTile(Coord) == this)
        RemoveCoord();
}

void Chicken::OnSteppedOn(WorldObject* stepper) {
    if (dynamic_cast<Digger*>(stepper)) {
        RemoveCoord();
        return;
    }
    WorldObject::OnSteppedOn(stepper);
}

void Chicken::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (dynamic_cast<Digger*>(hitter)) {
        // Only an upward blow to a grounded chicken makes it hop; the character's other blows end
        // here without effect.
        if (Direction::Same(direction, engine::Vector3::Up()) && Grounded()) {
            if (game::Walker* walker = Walker.Get()) walker->Jump(JumpVelocity);
        }
        return;
    }
    if (engine::AudioSource* loop = FallingLoop.Get()) loop->Stop();
    WorldObject::OnHit(direction, hitter, medium);
    if (game::Breakable* breakable = Breakable.Get())
        breakable->EnableRagdoll(Mesh.Get(), direction, nullptr);
    SaveGame::Instance().SetItemActive("Chicken", false);
}

}  // namespace game
