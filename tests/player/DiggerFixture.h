#pragma once
// A headless grid world for the movers and the character: sections drawn as rows of characters,
// blocks with colliders as the game's have, the character from its template, and hosts that record
// the noise and the mission reports. The world itself neither loads nor streams.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/BlockKinds.h"
#include "content/DiggerPrefab.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Preferences.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/SaveGame.h"
#include "objects/CrackedCube.h"
#include "objects/Enemy.h"
#include "objects/Spike.h"
#include "player/Digger.h"
#include "player/DiggerHost.h"
#include "player/ItemDef.h"
#include "world/Breakable.h"
#include "world/ObjectKinds.h"
#include "world/Walker.h"
#include "world/WorldFixture.h"
#include "world/WorldHost.h"

namespace playertest {

// A grid object of type T with a unit box collider, as the game's blocks are built.
template <typename T>
engine::PrefabRef Kind(const std::string& name, bool breakable, bool hermetic, bool trigger = false) {
    return engine::MakePrefab(name, [=](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::BoxCollider2D>()->IsTrigger = trigger;
        auto* wo = o->AddComponent<T>();
        wo->TemplateId = name + "-id";
        wo->Hermetic = hermetic;
        if (breakable) wo->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
}

// A walking grid object: a box as tall as a cell, a walker and a breaking companion.
template <typename T>
engine::PrefabRef Walking(const std::string& name) {
    return engine::MakePrefab(name, [=](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->AddComponent<engine::BoxCollider2D>()->Size = {0.8f, 1};
        auto* wo = o->AddComponent<T>();
        wo->Walker = o->AddComponent<game::Walker>();
        wo->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
}

inline engine::PrefabRef CrackedPrefab() {
    return engine::MakePrefab("CrackedCube", [](engine::Object* parent) {
        engine::Object* o = engine::Object::Create("CrackedCube", parent);
        o->AddComponent<engine::BoxCollider2D>();
        auto* cube = o->AddComponent<game::CrackedCube>();
        cube->TemplateId = "cracked-id";
        cube->Hermetic = true;
        cube->Breakable = o->AddComponent<game::Breakable>();
        engine::Object* sound = engine::Object::Create("CrackingAudio", o);
        auto* audio = sound->AddComponent<engine::AudioSource>();
        audio->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip::Noise("Crack", 2.0f)));
        cube->CrackingAudio = audio;
        cube->CrackingParticles =
            engine::Object::Create("CrackingParticles", o)->AddComponent<engine::ParticleSystem>();
        return o;
    });
}

class DiggerWorldTest : public worldtest::WorldTest {
protected:
    DiggerWorldTest() {
        engine::Preferences::Instance().Open(prefsDir.Path() / "preferences.json");
        game::SaveGame::ResetInstance();
        engine::AudioSystem::Install(engine);
        game::RegisterBlockKinds();
        // The game's side wall, with its collider, closes cells as the sections' own walls do.
        world->BorderTemplates = {game::ObjectKinds::Find("SideWall")};
        engine::Object* game = Make("Game");
        worldHost = game->AddComponent<game::WorldHost>();
        worldHost->RunStarted = [] { return true; };
        host = game->AddComponent<game::DiggerHost>();
        host->MakeNoise = [this](const engine::Vector3& p) { noise.push_back(p); };
        host->UpdateProgress = [this](game::MissionType t) { missions.push_back(t); };
        game::SaveGame::Instance().SetTutorialComplete(true);
    }
    ~DiggerWorldTest() override {
        engine.Scenes().DestroyAll();
        game::SaveGame::ResetInstance();
    }

    // A section drawn top row first: '.' empty, '#' side wall, 'X' unbreakable, 'o' block, 'c' cracked
    // block, '^' spike, '$' coin, 'e' enemy. Placed below the others, switched on and initialized.
    game::TileMap* Build(const std::vector<std::string>& rows) { return Start(Lay(rows)); }
    // The same section placed below the others, still switched off and its objects not initialized.
    game::TileMap* Lay(const std::vector<std::string>& rows) {
        const int columns = static_cast<int>(rows.front().size());
        game::TileMap* s = MakeSection(columns, static_cast<int>(rows.size()));
        s->Flippable = false;
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < columns; ++x) {
                if (engine::PrefabRef p = PrefabFor(rows[y][x])) Put(s, p, x, y);
            }
        }
        return Place(s);
    }
    // A laid section switched on, its objects initialized.
    game::TileMap* Start(game::TileMap* s) {
        s->Owner().SetActive(true);
        world->InitializeTiles(s);
        world->SetActiveSectionRange(world->Sections.front()->Index, world->Sections.back()->Index);
        return s;
    }

    engine::PrefabRef PrefabFor(char c) {
        if (auto it = legend.find(c); it != legend.end()) return it->second;
        switch (c) {
            case '#':
                return game::ObjectKinds::Find("SideWall");
            case 'X':
                return game::ObjectKinds::Find("UnbreakableCube");
            case 'o':
                return game::ObjectKinds::Find("Cube");
            case 'c':
                return cracked;
            case '^':
                return spike;
            case '$':
                return game::ObjectKinds::Find("CoinCube");
            case 'e':
                return enemy;
            default:
                return nullptr;
        }
    }

    // The character from its template, put into a cell of a live section (it sinks onto ground).
    game::Digger* Spawn(game::Coord c) {
        engine::Object* o = engine::Instantiate(game::DiggerPrefab());
        auto* digger = o->GetComponent<game::Digger>();
        worldHost->Player = testsupport::Answer(digger);
        digger->Initialize(world->GetPositionFromCoord(c), c);
        return digger;
    }

    template <typename T = game::WorldObject>
    T* At(game::Coord c) const {
        return dynamic_cast<T*>(world->GetTile(c));
    }

    // An item definition on an object named as the item, with a hidden icon, handed out by the host
    // with the others (ServeItems).
    template <typename T>
    game::ItemDef* AddItem(const std::string& name, int cost) {
        auto* item = Make(name)->AddComponent<T>();
        item->Cost = cost;
        item->Icon = Make("Icon", &item->Owner());
        item->Icon->SetActive(false);
        items.push_back(item);
        return item;
    }
    // The host hands out items and finds them by name; an unknown name is logged as the game does.
    void ServeItems() {
        host->Items = [this] { return items; };
        host->GetItem = [this](const std::string& name) -> game::ItemDef* {
            for (game::ItemDef* item : items)
                if (item->Owner().Name() == name) return item;
            engine::Log::Error("Item " + name + " is not defined");
            return nullptr;
        };
    }

    // Whole frames of 1/60 s for about that many seconds of game time.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // Characters of a test's own, looked up before the shared ones.
    std::map<char, engine::PrefabRef> legend;
    testsupport::TempDir prefsDir;
    game::WorldHost* worldHost = nullptr;
    game::DiggerHost* host = nullptr;
    std::vector<engine::Vector3> noise;
    std::vector<game::MissionType> missions;
    std::vector<game::ItemDef*> items;
    engine::PrefabRef cracked = CrackedPrefab();
    engine::PrefabRef spike = Kind<game::Spike>("Spike", true, false, true);
    engine::PrefabRef enemy = Walking<game::Enemy>("Enemy");
};

}  // namespace playertest
