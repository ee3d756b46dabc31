#include "progression/Tutorial.h"

#include "engine/loop/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "flow/Game.h"
#include "game/GameTime.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "ui/Gui.h"
#include "ui/GuiView.h"
#include "ui/GuiViews.h"
#include "world/Coin.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {

namespace {

constexpr float StandStillSeconds = 1;

}  // namespace

GuiView* Tutorial::View() {
    GuiViews* views = Gui::Views.Get();
    return views ? views->TutorialView.Get() : nullptr;
}

void Tutorial::OnContactBegan(engine::Collider& other) {
    if (!Game::IsPlayerCollider(other)) return;
    // Entering again replaces the routine, so that only one plays hints.
    routine.Stop();
    routine = StartRoutine(TutorialRoutine());
}

void Tutorial::OnContactEnded(engine::Collider& other) {
    if (!Game::IsPlayerCollider(other)) return;
    // Kept in memory only: the saved game is written out at its usual moments.
    SaveGame::Instance().SetTutorialComplete(true);
    Game::Instance().ShowInGameButtons();
}

void Tutorial::OnDeactivated() {
    // The section going away stops the routine; the view must not stay up without it.
    if (!showing) return;
    showing = false;
    if (GuiView* view = View()) view->HideAnimated();
}

bool Tutorial::CharacterStillAt(const Coord& cell) const {
    const Digger* d = character.Get();
    return d && d->Coord == cell;
}

engine::Routine Tutorial::TutorialRoutine() {
    while (true) {
        if (Game::HasInstance()) {
            const Game& game = Game::Instance();
            const Digger* player = game.Player();
            if (game.Ready() && player && player->Owner().ActiveInHierarchy()) break;
        }
        co_await engine::NextFrame{};
    }
    character = Game::Instance().Player();
    if (GuiView* view = View()) view->ShowAnimated();
    showing = true;

    while (true) {
        if (SaveGame::Instance().TutorialComplete()) {
            GameTime::NormalSpeed(SlowMoPriority::Game);
            if (GuiView* view = View()) view->HideAnimated();
            showing = false;
            co_return;
        }
        Digger* d = character.Get();
        const Walker* walker = d ? d->Walker.Get() : nullptr;
        if (walker && !walker->IsGrounded) {
            if (GuiView* view = View()) view->StopCurrentSequence();
        } else if (d) {
            if (std::optional<Hint> hint = ChooseHint(d)) co_await TutorialSequence(hint->Wait, hint->Name);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Tutorial::TutorialSequence(float wait, std::string name) {
    if (GuiView* view = View(); view && !view->IsPlayingSequence(name)) view->StopCurrentSequence();
    const Digger* d = character.Get();
    if (!d) co_return;
    const Coord start = d->Coord;
    const double startTime = engine::Time::RealtimeSinceStartup();
    while (engine::Time::RealtimeSinceStartup() - startTime < wait && CharacterStillAt(start)) {
        co_await engine::NextFrame{};
    }
    if (!CharacterStillAt(start)) co_return;
    if (GuiView* view = View(); view && !view->IsPlayingSequence(name)) view->Play(name);
}

std::optional<Tutorial::Hint> Tutorial::ChooseHint(WorldObject* character) {
    if (!character || !World::HasInstance()) return std::nullopt;
    const World& world = World::Instance();
    WorldObject* above = world.GetTile(character->Coord + Coord::Up);
    WorldObject* below = world.GetTile(character->Coord + Coord::Down);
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
    for (Coord cell = wo->Coord + step; world.IsCoordValid(cell); cell = cell + step) {
        WorldObject* occupant = world.GetTile(cell);
        if (occupant && !occupant->BreakableBy(wo)) return false;
        WorldObject* ground = world.GetTile(world.NormalizeCoord(cell + Coord::Down));
        if (!ground || ground->BreakableBy(wo)) return true;
    }
    return false;
}

}  // namespace game
