/*
 * Checks what happens to a section between being handed to the world and standing in the stack:
 * adoption or exchange for a pooled copy, numbering, stacking, mirroring, filling the grid and
 * setting up its tiles. Random choices are fed from scripted draws, so a test fixes the outcome by
 * listing the numbers in the order the code asks for them. Small counting subclasses record which
 * callbacks reach a tile and how often. Sections stack downwards from height 0, so rows count down
 * while world heights go negative.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/Pool.h"
#include "world/CubeRandomizeActive.h"
#include "world/TileParts.h"
#include "world/WorldRandom.h"

using engine::LogLevel;
using game::Coord;
using game::ScriptedWorldRandom;

namespace {

// Counts the callbacks and does nothing else, since the overrides do not call the base class.
class CountingObject : public game::WorldObject {
public:
    void Initialize() override { ++initialized; }
    void Flip() override { ++flipped; }
    int initialized = 0;
    int flipped = 0;
};

class CountingParts : public game::TileParts {
public:
    void UpdateSides(game::TileSide, game::TileSide) override { ++calls; }
    int calls = 0;
};

class WorldPlacementTest : public worldtest::WorldTest {
protected:
    CountingObject* PutCounting(game::TileMap* s, int x, int y) {
        engine::Object* o = Make("Counting", s->TilesParent.Get());
        // Rows grow downwards, hence the negated y, and the half puts the object at the middle of
        // its cell: column 0, row 1 gives (0.5, -1.5). No coordinate is set here, so placing has
        // to work it out from this position.
        o->SetLocalPosition({x + 0.5f, -(y + 0.5f), 0});
        return o->AddComponent<CountingObject>();
    }
};

TEST_F(WorldPlacementTest, SectionsAreNumberedLinkedAndStackedWithoutGaps) {
    world->SetLevelIndex(3);
    auto s = Stack({12, 10, 8});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s[i]->Index, i);
        EXPECT_EQ(s[i]->Level, 3);
    }
    EXPECT_EQ(s[0]->Owner().Position().y, 0);
    EXPECT_EQ(s[1]->Owner().Position().y, -12);
    EXPECT_EQ(s[2]->Owner().Position().y, -22);
    // The floor is where the next section's top would go: 12 + 10 + 8 rows down from 0 gives -30.
    EXPECT_EQ(world->FloorZero, -30);
    EXPECT_EQ(game::World::IndexSection, 3);
    EXPECT_EQ(s[0]->PreviousMap.Get(), nullptr);
    EXPECT_EQ(s[0]->NextMap.Get(), s[1]);
    EXPECT_EQ(s[1]->PreviousMap.Get(), s[0]);
    EXPECT_EQ(s[2]->NextMap.Get(), nullptr);
}

TEST_F(WorldPlacementTest, ColumnsAreCentredOnZero) {
    // The section's origin is its left edge, so it sits half the width left of zero: 7 columns
    // start at -3.5.
    EXPECT_EQ(Stack({4}, 7)[0]->Owner().Position().x, -3.5f);
    EXPECT_EQ(Stack({4}, 9)[0]->Owner().Position().x, -4.5f);
}

TEST_F(WorldPlacementTest, MirroringSwapsColumnsAndWallSides) {
    game::TileMap* s = MakeSection(7, 3);
    CountingObject* ledge = PutCounting(s, 0, 1);
    ledge->Outleft = true;
    engine::Object* content = Make("Model", &ledge->Owner());
    ledge->FlipContent = content;
    game::WorldObject* inner = Put(s, cube, 0, 0);
    Make("Deeper", &inner->Owner())->AddComponent<CountingObject>();  // not a direct child of the tiles
    {
        // The script lives in its own block so that it is gone before the second one below is set
        // up.
        ScriptedWorldRandom draws({1});  // the mirroring draw
        Place(s);
    }
    EXPECT_TRUE(s->Flipped);
    // Column x becomes columns - 1 - x, so 0 of 7 becomes 6. Its centre is then -3.5 + 6.5 = 3.0,
    // while the row and the height stay as they were.
    EXPECT_EQ(ledge->Coord, Coord(0, 6, 1));
    EXPECT_TRUE(ledge->Outright);
    EXPECT_FALSE(ledge->Outleft);
    EXPECT_EQ(ledge->Owner().Position(), engine::Vector3(3.0f, -1.5f, 0));
    EXPECT_EQ(s->TileMatrix.Get(6, 1), ledge);
    EXPECT_EQ(s->TileMatrix.Get(0, 1), nullptr);
    EXPECT_EQ(ledge->flipped, 1);
    EXPECT_NEAR(engine::Quaternion::Angle(content->LocalRotation(), engine::Quaternion::Euler(0, 180, 0)), 0,
                1e-3);
    // The flip callback reaches the direct children of the tiles parent and goes no deeper; a
    // nested object turns with its parent instead of being told.
    EXPECT_EQ(inner->Owner().Children()[0]->GetComponent<CountingObject>()->flipped, 0);

    game::TileMap* fixed = MakeSection(7, 3);
    fixed->Flippable = false;
    // The same draw that mirrored the first section has no effect here, because the section does
    // not allow it.
    ScriptedWorldRandom draws({1});
    Place(fixed);
    EXPECT_FALSE(fixed->Flipped);
}

TEST_F(WorldPlacementTest, ABlockSwitchedOffByARandomizerLeavesTheFinalMatrix) {
    game::TileMap* s = MakeSection(5, 3);
    // Column 2 is the middle of 5 and mirrors onto itself, so the cell checked below is the right
    // one whichever way the section faces.
    game::WorldObject* block = Put(s, cube, 2, 1);
    block->Owner().AddComponent<game::CubeRandomizeActive>()->Likelihood = 0.25f;
    ScriptedWorldRandom draws({0.5, 0});
    Place(s);
    EXPECT_FALSE(block->Owner().ActiveSelf());
    EXPECT_EQ(s->TileMatrix.Get(2, 1), nullptr);
    // Both scripted numbers must be used up: placing draws for the mirroring as well as for the
    // randomizer.
    EXPECT_EQ(draws.Remaining(), 0);
}

TEST_F(WorldPlacementTest, TilesAreInitializedOnceAndOnlyWhenSwitchedOn) {
    game::TileMap* s = MakeSection(5, 3);
    CountingObject* on = PutCounting(s, 1, 1);
    CountingObject* off = PutCounting(s, 2, 1);
    off->Owner().SetActive(false);
    s->Flippable = false;
    Place(s);
    world->InitializeTiles(s);
    // The second call must find the section's Initialized flag set and leave the tiles alone, or
    // their setup would run twice.
    world->InitializeTiles(s);
    EXPECT_TRUE(s->Initialized);
    EXPECT_EQ(on->initialized, 1);
    EXPECT_EQ(off->initialized, 0);
}

TEST_F(WorldPlacementTest, PlacingASectionRedrawsTheOneAbove) {
    game::TileMap* top = MakeSection(5, 2);
    // Row 1 is the last of 2, so this block borders the section placed underneath later. Its sides
    // depend on that neighbour, which does not exist yet when the top is placed.
    game::WorldObject* bottomRow = Put(top, cube, 2, 1);
    auto* parts = bottomRow->Owner().AddComponent<CountingParts>();
    bottomRow->TileParts.push_back(parts);
    top->Flippable = false;
    Place(top);
    int before = parts->calls;
    Stack({3});
    EXPECT_GT(parts->calls, before);
}

TEST_F(WorldPlacementTest, GenerateSectionAdoptsTheCopy) {
    engine::Object* copy = Make("Plain");
    Make("Tiles", copy);
    copy->AddComponent<game::TileMap>();
    game::TileMap* map = world->GenerateSection(copy);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(copy->Parent(), worldObject);
    EXPECT_FALSE(copy->ActiveSelf());

    // Without a tile map the object cannot be a section: the caller gets null and must check for
    // it.
    engine::Object* broken = Make("NoMap");
    EXPECT_EQ(world->GenerateSection(broken), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Section with no tilemap NoMap (Object)"));
}

TEST_F(WorldPlacementTest, APooledCopyIsTakenFreshAndNeverBackWithItsOldState) {
    auto* pool = Make("Pool")->AddComponent<game::Pool>();
    auto prefab = engine::MakePrefab("Loading5", [](engine::Object* parent) {
        engine::Object* root = engine::Object::Create("Loading5", parent);
        engine::Object* tiles = engine::Object::Create("Tiles", root);
        auto* map = root->AddComponent<game::TileMap>();
        map->TilesParent = tiles;
        map->Columns = 5;
        map->Rows = 2;
        return root;
    });
    pool->WarmUp("Loading5", prefab, 1);
    auto freshCopy = [&] {
        engine::Object* copy = engine::Instantiate(prefab, worldObject);
        // The copy carries the name the pool was warmed up with.
        copy->SetName("Loading5");
        return copy;
    };

    // A copy straight from the warm-up is used, and the caller's copy does not linger.
    engine::Object* made = freshCopy();
    // The reference turns empty once the object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<engine::Object> madeRef = made;
    game::TileMap* first = world->GenerateSection(made);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(&first->Owner(), made);
    EXPECT_FALSE(madeRef) << "the fresh copy is not orphaned";
    Place(first);
    // This extra tile and the flag below are the traces of a used copy that the second request
    // must not bring back.
    first->InstantiateFromTemplate(cube, {0, 1, 1});  // the run changes it
    first->DontDestroy = true;

    // Culled and back in the pool: the next request gets a copy without the old state.
    world->Sections.clear();
    pool->Free(&first->Owner());
    engine::Ref<game::TileMap> stale = first;
    engine::Object* next = freshCopy();
    game::TileMap* second = world->GenerateSection(next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->Owner(), next);
    EXPECT_FALSE(stale) << "the culled copy gives way";
    // -1 marks a section that has no place in the stack yet.
    EXPECT_EQ(second->Index, -1);
    EXPECT_FALSE(second->DontDestroy);
    EXPECT_EQ(second->TilesParent->ChildCount(), 0);
}

}  // namespace
