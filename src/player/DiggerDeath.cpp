// The character's protections, its death and revival, and the saving of its run progress.

#include <algorithm>
#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/loop/Time.h"
#include "engine/scene/Object.h"
#include "game/SaveGame.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "world/Breakable.h"
#include "world/Direction.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldHost.h"

namespace game {

namespace {

World* TheWorld() {
    return World::HasInstance() ? World::GetInstance() : nullptr;
}

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

void Play(const engine::Ref<engine::ParticleSystem>& system) {
    if (engine::ParticleSystem* p = system.Get()) p->Play();
}

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

// The live section and the row in it that hold row `row` counted from the top of section `section`
// (above it when negative, below it past its last row). Rows are followed through the links between
// sections, whatever their widths, so a narrower section keeps all of its columns.
TileMap* RowAt(const World& world, int section, int& row) {
    TileMap* map = world.GetSection(section);
    // Far more sections than the rows a revival looks at could ever span.
    for (int hop = 0; map && hop < 64; ++hop) {
        if (row < 0) {
            map = map->PreviousMap.Get();
            if (map) row += map->Rows;
        } else if (row >= map->Rows) {
            row -= map->Rows;
            map = map->NextMap.Get();
        } else {
            return world.GetSection(map->Index) == map ? map : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void Digger::OnHit(const engine::Vector3& direction, WorldObject* hitter, WorldObject* medium) {
    if (engine::Time::FixedTime() - SavedTime < SaveInvulnerabilityTime || Invulnerability) return;
    if (HardBoots && Direction::Same(direction, engine::Vector3::Up())) return;
    if (BackShield && BackShield->ActiveInHierarchy() && Direction::Same(direction, lookDirection)) return;
    if (Armor) {
        Armor = false;
        SaveGame::Instance().SetItemActive("Armor", false);
        Play(ArmorBreakParticles);
        Play(ArmorBreakAudio);
        // A block the character pushed strikes in the character's name: the armour never strikes
        // back at its wearer.
        if (hitter && hitter != this) hitter->OnHit(-direction, this, nullptr);
        return;
    }
    // What the character is striking at this moment cannot kill it.
    if (!IsDead && hitter != hittingWo.Get()) {
        Killer = hitter;
        StartRoutine(DieRoutine(direction));
    }
}

engine::Routine Digger::DieRoutine(engine::Vector3 direction) {
    if (IsDead) co_return;
    if (game::Breakable* breakable = Breakable.Get()) breakable->Break(direction, nullptr);
    IsDead = true;
    WaitingSave = true;
    queued = nullptr;
    PlayState("Death");
    if (engine::ParticleSystem* drag = DragParticles.Get()) drag->EmissionEnabled = false;
    SavedCoord = Coord;
    if (engine::AudioSource* slide = SideMoveAudio.Get()) slide->SetVolume(0);

    if (DiggerHost* host = DiggerHost::Find(); host && host->ContinueDeath) {
        host->ContinueDeath(*this, direction);
        co_return;
    }

    if (DiggerHost* host = DiggerHost::Find()) Call(host->CharacterDown);
    // Real time: the slow motion just started does not lengthen the pause.
    co_await engine::WaitForRealSeconds(DeathPause);

    // Shared with the offer's callbacks, which may come after this routine (or its object) is gone.
    auto answer = std::make_shared<ActionType>(ActionType::Wait);
    if (DiggerHost* host = DiggerHost::Find(); host && host->OfferContinue) {
        auto onSaved = [answer] {
            if (*answer == ActionType::Wait) *answer = ActionType::Success;
        };
        auto onNotSaved = [answer] {
            if (*answer == ActionType::Wait) *answer = ActionType::Failure;
        };
        engine::RoutineHandle shown = host->OfferContinue(onSaved, onNotSaved);
        co_await shown;
    } else {
        *answer = ActionType::Failure;
    }
    while (*answer == ActionType::Wait)
        co_await engine::NextFrame{};

    if (*answer == ActionType::Success) {
        // The character in play, should this one have been replaced meanwhile.
        Digger* player = DiggerHost::Player();
        (player ? player : this)->SaveMe();
    } else if (DiggerHost* host = DiggerHost::Find()) {
        Call(host->RunLost);
        const bool ended = Coins > 0 && SaveGame::Instance().TutorialComplete() && host->ShowEndOfRun &&
                           host->ShowEndOfRun();
        // Also when the end-of-run screen is missing: a run must never stay dead.
        if (!ended) Call(host->Restart);
    }
    WaitingSave = false;
}

void Digger::SaveMe() {
    SavedTime = engine::Time::FixedTime();
    SaveGame& save = SaveGame::Instance();
    save.SetSaveMeCount(engine::Mathf::SaturatingAdd(save.SaveMeCount(), 1));
    if (game::Breakable* breakable = Breakable.Get()) breakable->Unbreak();
    IsDead = false;
    StopDeathEffect();
    PlayState("idle");

    World* world = TheWorld();
    if (world && world->GetSection(SavedCoord.Section)) SetPosition(world->GetPositionFromCoord(SavedCoord));
    Play(SaveMeAudio);
    DisarmAround(SavedCoord);
    PutFloorUnder(SavedCoord);
    MoveCoord(SavedCoord);
    if (DiggerHost* host = DiggerHost::Find()) Call(host->CharacterRevived);
}

void Digger::DisarmAround(game::Coord center) {
    const World* world = TheWorld();
    if (!world) return;
    for (int r = center.y + DisarmRowsBelow; r >= center.y - DisarmRowsAbove; --r) {
        int row = r;
        const TileMap* map = RowAt(*world, center.Section, row);
        if (!map) continue;
        for (int x = 0; x < map->Columns; ++x) {
            if (WorldObject* wo = map->TileMatrix.Get(x, row)) wo->Disarm();
        }
    }
}

void Digger::PutFloorUnder(game::Coord center) {
    World* world = TheWorld();
    if (!world || FloorCube(center + game::Coord::Down) ||
        FloorCube(center + game::Coord::Down + game::Coord::Down))
        return;
    const game::Coord below = world->NormalizeCoord(center + game::Coord::Down);
    if (WorldObject* wo = world->GetTile(below)) {
        if (game::Breakable* breakable = wo->Breakable.Get()) {
            breakable->Break(engine::Vector3::Zero(), nullptr);
        } else {
            wo->RemoveCoord();
            wo->Owner().SetActive(false);
        }
    }
    TileMap* section = world->GetSection(below.Section);
    if (section && !section->IsLoadingSection) section->InstantiateFromTemplate(FloorTemplate, below);
}

bool Digger::FloorCube(game::Coord coord) const {
    World* world = TheWorld();
    if (!world) return false;
    const WorldObject* wo = world->GetTile(world->NormalizeCoord(coord));
    if (!wo) return false;
    const std::vector<std::string>& ids = world->FloorIds();
    return std::find(ids.begin(), ids.end(), wo->TemplateId) != ids.end();
}

void Digger::SaveProgress() {
    SaveGame& save = SaveGame::Instance();
    save.SetDiggerBombs(Bombs);
    const DiggerHost* host = DiggerHost::Find();
    if (host && host->Items) {
        for (const ItemDef* def : host->Items()) {
            if (def) save.SetItemActive(def->Owner().Name(), def->IsActive(this));
        }
    }
    if (!host || !host->MissionProgress) return;
    const std::optional<int> progress[3] = {host->MissionProgress(0), host->MissionProgress(1),
                                            host->MissionProgress(2)};
    // No current set: nothing to keep.
    if (!progress[0] && !progress[1] && !progress[2]) return;
    save.SetMission1Progress(progress[0].value_or(0));
    save.SetMission2Progress(progress[1].value_or(0));
    save.SetMission3Progress(progress[2].value_or(0));
}

}  // namespace game
