/*
 * Runs the swipe tutorial as a routine started when the player's collider enters the area. The
 * routine waits for the game and the character, shows the view, then on each pass picks the hint
 * for the character's cell and lets a nested routine wait and play it. Leaving the area only sets
 * the saved completion flag; the routine sees it on its next pass, restores normal speed and hides
 * the view. Deactivation takes the view down itself, since the routine does not get that far.
 */
#include "progression/Tutorial.h"

#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "progression/TutorialHost.h"
#include "world/Coin.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

constexpr float StandStillSeconds = 1;

bool IsPlayerCollider(const engine::Collider& other) {
    const Digger* player = DiggerHost::Player();
    return player && player->OwnsCollider(other);
}

// Takes a pointer to the hook's member, so one helper serves the hooks without arguments; a
// missing host or an unset hook makes the call do nothing.
void Call(std::function<void()> TutorialHost::*operation) {
    const TutorialHost* host = TutorialHost::Find();
    if (host && host->*operation) (host->*operation)();
}

// A missing host or hook reads as not ready, which keeps the routine in its waiting loop.
bool GameReady() {
    const TutorialHost* host = TutorialHost::Find();
    return host && host->GameReady && host->GameReady();
}

bool PlayingHint(const std::string& name) {
    const TutorialHost* host = TutorialHost::Find();
    return host && host->PlayingHint && host->PlayingHint(name);
}

void PlayHint(const std::string& name) {
    if (const TutorialHost* host = TutorialHost::Find(); host && host->PlayHint) host->PlayHint(name);
}

}  // namespace

void Tutorial::OnContactBegan(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    // Entering again replaces the routine, so that only one plays hints.
    routine.Stop();
    routine = StartRoutine(TutorialRoutine());
}

void Tutorial::OnContactEnded(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    // Kept in memory only: the saved game is written out at its usual moments.
    SaveGame::Instance().SetTutorialComplete(true);
    Call(&TutorialHost::ShowInGameButtons);
}

void Tutorial::OnDeactivated() {
    // The section going away stops the routine; the view must not stay up without it.
    if (!showing) return;
    // Cleared so that a second deactivation does not hide the view again.
    showing = false;
    Call(&TutorialHost::HideView);
}

bool Tutorial::CharacterStillAt(const Coord& cell) const {
    const Digger* d = character.Get();
    return d && d->Coord == cell;
}

engine::Routine Tutorial::TutorialRoutine() {
    while (true) {
        const Digger* player = DiggerHost::Player();
        if (GameReady() && player && player->Owner().ActiveInHierarchy()) break;
        co_await engine::NextFrame{};
    }
    character = DiggerHost::Player();
    Call(&TutorialHost::ShowView);
    showing = true;

    while (true) {
        // Tested before a hint is chosen, so no new hint starts once the area has been left.
        if (SaveGame::Instance().TutorialComplete()) {
            GameTime::NormalSpeed(SlowMoPriority::Game);
            Call(&TutorialHost::HideView);
            showing = false;
            co_return;
        }
        Digger* d = character.Get();
        // The character is fetched anew on each pass and may be gone; without one, the pass plays
        // nothing and just waits for the next frame.
        const Walker* walker = d ? d->Walker.Get() : nullptr;
        if (walker && !walker->IsGrounded) {
            Call(&TutorialHost::StopHint);
        } else if (d) {
            // The sequence is awaited, so no other hint is chosen while this one waits for its
            // time.
            if (std::optional<Hint> hint = ChooseHint(d)) co_await TutorialSequence(hint->Wait, hint->Name);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Tutorial::TutorialSequence(float wait, std::string name) {
    // A different hint stops at once, before the wait, while the same hint plays on undisturbed.
    if (!PlayingHint(name)) Call(&TutorialHost::StopHint);
    const Digger* d = character.Get();
    if (!d) co_return;
    const Coord start = d->Coord;
    const double startTime = engine::Time::RealtimeSinceStartup();
    // With a wait of 0 the loop is skipped and the hint plays in the same pass. With a wait of 1,
    // a move to another cell after 0.4 seconds ends the loop early, and the check below then
    // cancels the hint.
    while (engine::Time::RealtimeSinceStartup() - startTime < wait && CharacterStillAt(start)) {
        co_await engine::NextFrame{};
    }
    if (!CharacterStillAt(start)) co_return;
    if (!PlayingHint(name)) PlayHint(name);
}

std::optional<Tutorial::Hint> Tutorial::ChooseHint(WorldObject* character) {
    if (!character || !World::HasInstance()) return std::nullopt;
    const World& world = World::Instance();
    WorldObject* above = world.GetTile(character->Coord + Coord::Up);
    WorldObject* below = world.GetTile(character->Coord + Coord::Down);
    // The order of the tests is the priority: with a coin above and a breakable block below, the
    // answer is SwipeUp, without a wait.
    if (dynamic_cast<Coin*>(above)) return Hint{SwipeUp, 0};
    if (below && below->BreakableBy(character)) return Hint{SwipeDown, StandStillSeconds};
    if (PathDown(character, engine::Vector3::Right())) return Hint{SwipeRight, StandStillSeconds};
    if (PathDown(character, engine::Vector3::Left())) return Hint{SwipeLeft, StandStillSeconds};
    return std::nullopt;
}

bool Tutorial::PathDown(WorldObject* wo, engine::Vector3 direction) {
    if (!wo || !World::HasInstance()) return false;
    const World& world = World::Instance();
    const Coord step(direction);
    // Without a sideways step the walk would never reach the world's edge.
    if (step.x == 0) return false;
    // Walking right from x = 3 with unbreakable ground under 4 and breakable ground under 5, cell
    // 4 decides nothing and cell 5 gives true. An unbreakable block standing in cell 4 gives false
    // before its ground is looked at.
    for (Coord cell = wo->Coord + step; world.IsCoordValid(cell); cell = cell + step) {
        WorldObject* occupant = world.GetTile(cell);
        if (occupant && !occupant->BreakableBy(wo)) return false;
        WorldObject* ground = world.GetTile(world.NormalizeCoord(cell + Coord::Down));
        // No tile means an open drop, which counts as a way down just like ground that can be
        // broken.
        if (!ground || ground->BreakableBy(wo)) return true;
    }
    return false;
}

}  // namespace game
