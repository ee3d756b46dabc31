/*
 * Runs the closing cutscene as routines spread over many frames. EndingRoutine is the main thread
 * of control: it swaps in the outro model, starts the chicken's escape alongside, waits for the
 * timeline and then for the pop-up, and finally hands over to the end-of-run screen. SinkRurav
 * starts a separate routine that lowers the scenery and the other map sections. Objects may
 * disappear between frames, so references are looked up again or tested after waits.
 */
#include "flow/Ending.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/Characters.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/GameInput.h"
#include "ui/CharacterFreeView.h"
#include "ui/Gui.h"
#include "ui/GuiButton.h"
#include "ui/GuiViews.h"
#include "ui/InGameStatsView.h"
#include "ui/ItemsView.h"
#include "ui/LoseView.h"
#include "ui/PauseButtonView.h"
#include "world/Movable.h"
#include "world/TileMap.h"
#include "world/Walker.h"
#include "world/World.h"
#include "world/WorldHost.h"
#include "world/WorldObject.h"

namespace game {

namespace {

// The running chicken is let go this far to the right.
constexpr float ChickenGoneX = 100;

// Moves by a difference, not to a depth, so objects keep their offsets from one another.
// References that have become empty are skipped.
void MoveDown(const std::vector<engine::Ref<engine::Object>>& objects, float by) {
    for (const auto& ref : objects) {
        if (engine::Object* o = ref.Get()) o->SetPosition(o->Position() - engine::Vector3(0, by, 0));
    }
}

void HideAnimated(GuiView* view) {
    if (view) view->HideAnimated();
}

}  // namespace

void Ending::OnCreated() {
    // Callers reach these by the exact strings; the ending sequence triggers the sinking this way,
    // so a rename must be matched there.
    ExposeOperation("DoEnding", [this] { DoEnding(); });
    ExposeOperation("SinkRurav", [this] { SinkRurav(); });
}

void Ending::OnStarted() {
    if (engine::Object* outro = CharacterOutro.Get()) outro->SetActive(false);
}

void Ending::DoEnding() {
    StartRoutine(EndingRoutine());
}

engine::Routine Ending::EndingRoutine() {
    running = true;
    // Must run while the player's model is still in place, since the copy takes its position and
    // scale; the player is switched off a frame later.
    SwapCharacter();
    // Started without being awaited, so the chicken runs while the cutscene goes on.
    StartRoutine(EscapeChickenRoutine());
    GuiViews* views = Gui::Views.Get();
    if (views) {
        HideAnimated(views->InGameStatsView.Get());
        HideAnimated(views->PauseButtonView.Get());
        HideAnimated(views->ItemsView.Get());
    }
    if (Digger* player = DiggerHost::Player()) player->Armor = false;
    co_await engine::NextFrame{};

    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(false);
    if (Digger* player = DiggerHost::Player()) {
        player->Invulnerability = true;
        player->Owner().SetActive(false);
    }
    if (engine::Object* outro = CharacterOutro.Get()) outro->SetActive(true);
    if (engine::Timeline* played = EndingSequence.Get()) {
        played->Play();
        // The reference is tested again each frame, so the wait also ends if the timeline goes
        // away.
        while (EndingSequence && EndingSequence->IsPlaying())
            co_await engine::NextFrame{};
    }
    SaveGame::Instance().Save();

    // The freed character's pop-up waits for its play button (the back request presses it too).
    views = Gui::Views.Get();
    CharacterFreeView* freed = views ? views->CharacterFree.Get() : nullptr;
    GuiButton* play = freed ? freed->PlayButton.Get() : nullptr;
    if (play) {
        freed->ShowAnimated();
        // The button keeps the handler after this routine has finished, so the flag is shared with
        // it and not a local the handler would outlive.
        auto done = std::make_shared<bool>(false);
        play->Click = [done] { *done = true; };
        while (!*done)
            co_await engine::NextFrame{};
    }
    SaveGame& save = SaveGame::Instance();
    save.SetCurrentCharacter(Characters::ChooseNewCharacter());
    if (GameInput::HasInstance()) GameInput::Instance().SetEnabled(true);
    views = Gui::Views.Get();
    // freed was fetched before the wait; it is used again only if the views still hold the same
    // pop-up.
    if (freed && views && views->CharacterFree.Get() == freed) freed->HideAnimated();
    if (LoseView* lose = views ? views->LoseView.Get() : nullptr) lose->ShowAnimated();
    running = false;
    ++TotalFinished;
}

// Empties the outro holder, then fills it with a fresh model of the current character. Without a
// player, an animator or a model builder the holder stays empty.
void Ending::SwapCharacter() {
    engine::Object* outro = CharacterOutro.Get();
    if (!outro) return;
    // Walks a copy of the child list, because destroying a child changes the original; moving the
    // parts below needs the same care.
    for (engine::Object* child : std::vector<engine::Object*>(outro->Children()))
        engine::DestroyImmediate(child);
    const Digger* player = DiggerHost::Player();
    const engine::Animator* animator = player ? player->Animator.Get() : nullptr;
    const engine::Object* model = animator ? &animator->Owner() : nullptr;
    if (!model || !BuildCharacterModel) return;
    // The copy stands where the character's model stands and hands its parts to the holder.
    outro->SetPosition(model->Position());
    engine::Object* copy = engine::Object::Create("CharacterCopy", outro);
    copy->SetLocalPosition({0, 0, 0});
    copy->SetLocalScale(model->LocalScale());
    BuildCharacterModel(*copy);
    for (engine::Object* part : std::vector<engine::Object*>(copy->Children()))
        part->SetParent(outro, false);
    // By now the parts belong to the outro holder, and the temporary parent has nothing left to
    // carry.
    engine::DestroyImmediate(copy);
}

// Moves the chicken right by hand until it passes ChickenGoneX, then switches it off. A missing or
// broken chicken ends the routine at once.
engine::Routine Ending::EscapeChickenRoutine() {
    const WorldHost* host = WorldHost::Find();
    WorldObject* chicken = host ? host->Chicken() : nullptr;
    if (!chicken || chicken->Broken()) co_return;
    // Kept as a reference because the chicken may be gone by the time the run ends, many frames
    // later.
    const engine::Ref<WorldObject> ref = chicken;
    chicken->SetEnabled(false);
    float speed = 5;
    if (Walker* walker = chicken->Walker.Get()) {
        // The walker is switched off as this routine takes over the movement, but its speed is
        // kept; 5 is used when there is no walker.
        walker->SetEnabled(false);
        speed = walker->MoveSpeed;
    }
    engine::Animator* animator = chicken->Animator.Get();
    if (animator) {
        animator->SetFloat("velocity", 1);
        animator->SetBool("moving", true);
        animator->SetTrigger("move");
    }
    // The animated object is the one that moves, and the chicken's own object stands in when there
    // is no animator.
    const engine::Ref<engine::Object> runner = animator ? &animator->Owner() : &chicken->Owner();
    while (runner) {
        engine::Object* o = runner.Get();
        if (o->Position().x >= ChickenGoneX) {
            if (ref) ref->Owner().SetActive(false);
            co_return;
        }
        o->SetPosition(o->Position() + engine::Vector3(speed * engine::Time::DeltaTime(), 0, 0));
        co_await engine::NextFrame{};
    }
}

void Ending::SinkRurav() {
    // Stops a sinking in progress, so that two routines do not lower the same objects together.
    if (sinkRoutine.IsRunning()) sinkRoutine.Stop();
    sinkRoutine = StartRoutine(SinkRuravRoutine());
}

engine::Routine Ending::SinkRuravRoutine() {
    std::vector<engine::Ref<engine::Object>> moving;
    for (const auto& sink : RuravSinks) {
        if (sink) moving.push_back(sink);
    }
    if (World::HasInstance()) {
        // The section this ending belongs to is kept from culling like the others but does not
        // sink. If there is no such section, every listed one sinks.
        const TileMap* own = Owner().GetComponentInParent<TileMap>();
        for (const auto& ref : World::Instance().Sections) {
            TileMap* section = ref.Get();
            if (!section) continue;
            // Culling keeps them, however far the camera moves.
            section->DontDestroy = true;
            if (section != own) moving.emplace_back(&section->Owner());
        }
    }
    const float start = engine::Time::GameTime();
    const float duration = SinkCurve.EndTime();
    // The curve gives a total depth, so each frame moves by the change since the last: depths 0, 2
    // and 5 make moves of 2 and 3. Starting from the value at 0 avoids a jump when the curve does
    // not begin at zero.
    float previous = SinkCurve.Evaluate(0);
    while (engine::Time::GameTime() - start < duration) {
        const float d = SinkCurve.Evaluate(engine::Time::GameTime() - start);
        MoveDown(moving, d - previous);
        previous = d;
        co_await engine::NextFrame{};
    }
    // The last frame's share, so that the structure ends at the curve's depth whatever the frame times.
    MoveDown(moving, SinkCurve.Evaluate(duration) - previous);
    for (const auto& ref : moving) {
        engine::Object* o = ref.Get();
        if (!o) continue;
        // Hides what has sunk by switching off the children; the sunk objects themselves stay
        // active.
        for (engine::Object* child : std::vector<engine::Object*>(o->Children()))
            child->SetActive(false);
    }
}

}  // namespace game
