#pragma once
// A headless world for one test: the World component, plain block prefabs, and sections built and
// placed in code.

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Prefab.h"
#include "game/SaveGame.h"
#include "support/EngineFixture.h"
#include "world/Breakable.h"
#include "world/TileMap.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace game {
// Readable coordinates in test failures.
inline void PrintTo(const Coord& c, std::ostream* os) {
    *os << c.ToString();
}
}  // namespace game

namespace worldtest {

// A block of a kind: breakable or not, with a template id of its own.
engine::PrefabRef BlockPrefab(const std::string& name, bool breakable = true, bool hermetic = true);

class WorldTest : public testsupport::EngineTest {
protected:
    WorldTest();
    ~WorldTest() override;

    // A switched-off section of columns x rows under the world, not yet placed.
    game::TileMap* MakeSection(int columns, int rows);
    // A grid object of prefab standing in a cell of an unplaced section (its Coord comes at placement).
    game::WorldObject* Put(game::TileMap* section, const engine::PrefabRef& prefab, int x, int y);
    // Appends the section to the live stack and places it below the last one.
    game::TileMap* Place(game::TileMap* section, float emptyWeight = 1);
    // A stack of placed sections of the given row counts (all of `columns` columns).
    std::vector<game::TileMap*> Stack(const std::vector<int>& rows, int columns = 5);

    engine::Object* worldObject = nullptr;
    game::World* world = nullptr;
    engine::PrefabRef cube = BlockPrefab("Cube");
    engine::PrefabRef unbreakable = BlockPrefab("UnbreakableCube", false);
    engine::PrefabRef wall = BlockPrefab("SideWall", false);
    engine::PrefabRef coin = BlockPrefab("CoinCube", true, false);
};

inline engine::PrefabRef BlockPrefab(const std::string& name, bool breakable, bool hermetic) {
    return engine::MakePrefab(name, [name, breakable, hermetic](engine::Object* parent) {
        engine::Object* o = engine::Object::Create(name, parent);
        auto* wo = o->AddComponent<game::WorldObject>();
        wo->TemplateId = name + "-id";
        wo->Hermetic = hermetic;
        if (breakable) wo->Breakable = o->AddComponent<game::Breakable>();
        return o;
    });
}

inline WorldTest::WorldTest() {
    game::World::IndexSection = 0;
    worldObject = Make("World");
    world = worldObject->AddComponent<game::World>();
    // A grid-only world: no loading, streaming or culling runs while the test frames go by.
    world->SetEnabled(false);
    game::SaveGame::Instance().SetTutorialComplete(false);
    world->Templates = {cube, unbreakable, wall, coin, BlockPrefab("CrackedCube"), BlockPrefab("PushCube")};
    world->BorderTemplates = {wall};
}

inline WorldTest::~WorldTest() {
    engine.Scenes().DestroyAll();
}

inline game::TileMap* WorldTest::MakeSection(int columns, int rows) {
    engine::Object* root = Make("Section", worldObject);
    engine::Object* tiles = Make("Tiles", root);
    auto* map = root->AddComponent<game::TileMap>();
    map->TilesParent = tiles;
    map->Columns = columns;
    map->Rows = rows;
    root->SetActive(false);
    return map;
}

inline game::WorldObject* WorldTest::Put(game::TileMap* section, const engine::PrefabRef& prefab, int x,
                                         int y) {
    engine::Object* o = prefab->Build(section->TilesParent.Get());
    o->SetLocalPosition({x + 0.5f, -(y + 0.5f), 0});
    return o->GetComponent<game::WorldObject>();
}

inline game::TileMap* WorldTest::Place(game::TileMap* section, float emptyWeight) {
    game::TileMap* previous = world->Sections.empty() ? nullptr : world->Sections.back().Get();
    world->Sections.push_back(section);
    world->InitializeSection(section, previous, emptyWeight);
    return section;
}

inline std::vector<game::TileMap*> WorldTest::Stack(const std::vector<int>& rows, int columns) {
    std::vector<game::TileMap*> out;
    for (int r : rows) {
        game::TileMap* s = MakeSection(columns, r);
        s->Flippable = false;
        out.push_back(Place(s));
    }
    return out;
}

}  // namespace worldtest
