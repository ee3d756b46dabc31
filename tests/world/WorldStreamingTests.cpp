/*
 * Checks how the stack of sections follows the camera down: new sections are appended below, those
 * far above are culled, and culled copies and pooled blocks are used again. A test first brings a
 * world to readiness, then moves the camera and either runs frames or calls one streaming step
 * directly to look at it alone. Sections are 6 rows high, so section n spans -6n to -6n - 6, and
 * the view reaches 8 units above and below the camera. A section's number keeps counting up while
 * its position in the live list shifts as the top is culled, so the two must not be mixed up.
 */
#include <gtest/gtest.h>

#include "StreamFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "objects/Enemy.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/WorldRandom.h"

using game::Coord;

namespace {

class WorldStreamingTest : public streamtest::StreamTest {
protected:
    // A ready world of sections 6 rows high, the camera over the top.
    void ReadyWorld(int sectionCount = 20, const engine::PrefabRef& section = nullptr, int levels = 1) {
        // The levels have to be in place before the frames run, because the first load builds its
        // stack from them. Up to 12 sections come from that load, numbered 0 to 11.
        OneKindOfLevel(section ? section : PlainSection("Plain5"), sectionCount, levels);
        MoveTo(-4);
        ASSERT_TRUE(UntilReady());
    }
    const std::string& LastName() const { return world->Sections.back()->Owner().Name(); }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const auto& s : world->Sections)
            out.push_back(s->Index);
        return out;
    }
    // A run whose levels list the given sections; the connection list ends with "LastConnection".
    void Run(const std::vector<std::vector<std::string>>& levels) {
        game::RunInfo run;
        for (const auto& names : levels) {
            game::LevelInfo level;
            for (const auto& name : names)
                level.SectionInfos.push_back(Entry(Named(name)));
            run.LevelInfos.push_back(level);
        }
        world->SetRun(run);
        // Level 0 takes its connection from the end of this list, so two different names let a
        // test tell which end was used.
        world->SetCatalogues(world->SectionList(),
                             {Entry(Named("FirstConnection")), Entry(Named("LastConnection"))});
    }
    engine::PrefabRef Named(const std::string& name) {
        // Asking for a name again gives the same prefab, so entries that share a name share their
        // section as well.
        auto& prefab = named[name];
        if (!prefab) prefab = PlainSection(name);
        return prefab;
    }
    std::map<std::string, engine::PrefabRef> named;
};

TEST_F(WorldStreamingTest, TheStreamingTestWatchesTheThirdSectionFromTheEndAndAppendsOneAtATime) {
    struct Case {
        int sectionCount;  // the first load holds the connection and these
        float watchedBottom;
    } cases[] = {
        {2, -18},   // 3 live sections: the last one
        {20, -60},  // 12: the tenth (position 9)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectionCount);
        OneKindOfLevel(PlainSection("Plain5"), c.sectionCount);
        // Each case needs its own stack, and the restart also drops the sections the case before
        // had streamed in.
        world->Restart();
        ASSERT_TRUE(UntilReady());
        const size_t before = world->Sections.size();
        // Not yet: the bottom of the view is within 2 units of the watched section's bottom.
        MoveTo(c.watchedBottom - 2 + streamtest::StreamTest::ViewHalfHeight + 0.1f);
        world->UpdateLoadingSections();
        EXPECT_EQ(world->Sections.size(), before);
        MoveTo(c.watchedBottom - 2 + streamtest::StreamTest::ViewHalfHeight - 0.1f);
        world->UpdateLoadingSections();
        EXPECT_EQ(world->Sections.size(), before + 1);
        // However deep the view, one section per call.
        MoveTo(-1000);
        world->UpdateLoadingSections();
        EXPECT_EQ(world->Sections.size(), before + 2);
        EXPECT_TRUE(world->Sections.back()->Owner().ActiveSelf()) << "streamed sections are on at once";
    }
}

// Section 13 ends at -84, which is 8.6 above the view's upper margin and more than its own height
// of 6, so it goes; section 14 ends at -90, only 2.6 above, and stays. The lookup at (0.5, -98.5)
// then gives section 16, column 3 (0.5 + 2.5) and row 2 (2.5 below the top at -96), although
// section 16 is by now third in the list.
TEST_F(WorldStreamingTest, SectionsWellAboveTheViewAreCulledAndTheActiveRangeHoldsIndices) {
    ReadyWorld(20);
    for (int i = 0; i < 9; ++i)
        world->CreateNewSection(false);
    ASSERT_EQ(Indices().back(), 20);
    // The view over section 16 (top -96): y from -107 to -91, its upper margin at -92.6.
    MoveTo(-99);
    Frames(1);
    EXPECT_EQ(Indices(), (std::vector<int>{14, 15, 16, 17, 18, 19, 20}));
    for (const auto& s : world->Sections)
        EXPECT_TRUE(s->Owner().ActiveSelf()) << "section " << s->Index;
    // The range holds section numbers, not list positions: 14 is the first entry of the list here.
    EXPECT_EQ(world->MinActiveSection(), 14);
    EXPECT_EQ(world->MaxActiveSection(), 20);
    ASSERT_EQ(world->NextSections().size(), world->Sections.size());
    EXPECT_EQ(world->NextSections().front().Get(), world->Sections.front().Get());
    // Positions still find their cells after the top of the stack has gone.
    EXPECT_EQ(world->GetCoordFromPosition({0.5f, -98.5f, 0}), Coord(16, 3, 2));
    EXPECT_EQ(world->Sections.front()->PreviousMap.Get(), nullptr) << "no link into a culled copy";
}

TEST_F(WorldStreamingTest, TheLevelWalkWrapsToPositionOneWhichInLevelZeroIsTheLastConnection) {
    ReadyWorld(20);
    std::vector<std::string> level0;
    for (int i = 0; i < 14; ++i)
        level0.push_back("Entry" + std::to_string(i));
    Run({level0, {"C1", "A1", "B1"}});
    // The walk steps on before it places. From 12 it goes to 13, then past the end of the 14
    // entries back to 1, then to 2, so position 0 is left to the opening of a level.
    ASSERT_EQ(world->NextIndexSection(), 12);
    std::vector<std::string> placed;
    for (int i = 0; i < 3; ++i) {
        world->CreateNewSection(false);
        placed.push_back(LastName());
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"Entry13", "LastConnection", "Entry2"}));

    // Elsewhere position 1 is the level's own.
    world->SetLevelIndex(1);
    placed.clear();
    for (int i = 0; i < 3; ++i) {
        world->CreateNewSection(false);
        placed.push_back(LastName());
    }
    // With three entries the walk alternates between positions 1 and 2, and C1 at position 0 does
    // not come round again.
    EXPECT_EQ(placed, (std::vector<std::string>{"A1", "B1", "A1"}));
}

TEST_F(WorldStreamingTest, ANewLevelOpensWithItsConnectionAndASecondTransitionIsSkipped) {
    ReadyWorld(20, nullptr, 3);
    // The names differ from level to level, so the last section's name tells both the level and
    // the position it was taken from.
    Run({{"C0", "A0"}, {"C1", "TransitionA5", "TransitionB5", "A1"}, {"C2", "A2"}});
    {
        // The draw is clamped to the second-to-last level: the last one is never drawn.
        game::ScriptedWorldRandom draws({5});
        world->CreateNewSection(true);
    }
    EXPECT_EQ(world->LevelIndex(), 1);
    EXPECT_FALSE(world->NeedNewLevel());
    EXPECT_EQ(LastName(), "C1");
    // The section is taken from the old run before new levels are rolled: C1 stands in the stack
    // while the run no longer lists it. That is why the named run is set again below.
    EXPECT_NE(world->CurrentRun().LevelInfos[1].SectionInfos.front()->TemplateName(), "C1")
        << "the run was rolled again";

    Run({{"C0", "A0"}, {"C1", "TransitionA5", "TransitionB5", "A1"}, {"C2", "A2"}});
    world->CreateNewSection(false);
    EXPECT_EQ(LastName(), "TransitionA5");
    const size_t count = world->Sections.size();
    // A call may add nothing: the walk moves past the second transition without placing it, so
    // callers cannot count on one new section per call.
    world->CreateNewSection(false);
    EXPECT_EQ(world->Sections.size(), count) << "the second transition's position is used up";
    world->CreateNewSection(false);
    EXPECT_EQ(LastName(), "A1");

    // A new level 0 opens with the last connection.
    {
        game::ScriptedWorldRandom draws({0});
        world->CreateNewSection(true);
    }
    EXPECT_EQ(world->LevelIndex(), 0);
    EXPECT_EQ(LastName(), "LastConnection");
}

// Changes a section in the ways play does (a broken block, a collected coin, an added block), lets
// it be culled, and checks that what belongs to the template is restored while what was added goes
// back to the pool. Then both the section and the added block must be handed out again.
TEST_F(WorldStreamingTest, ACulledCopyComesBackAsItWasBuilt) {
    auto pocket = Section(
        R"({"name": "Pocket5", "list": "Sections", "width": 5, "tags": [], "flags": {"Flippable": false},
        "grid": ["#ooo#", "#.$.#", "#ooo#", "#...#", "#ooo#", "#ooo#"]})");
    ReadyWorld(20, pocket);
    Frames(1);
    game::TileMap* section = world->Sections[1].Get();
    ASSERT_TRUE(section->Owner().ActiveSelf());
    const int index = section->Index;
    // The grid text is read as column, row: (1, 0) is a block in the top row, (2, 1) the coin
    // below it, and (2, 3), filled later, is an empty cell.
    game::WorldObject* block = section->TileMatrix.Get(1, 0);
    auto* templateCoin = dynamic_cast<game::Coin*>(section->TileMatrix.Get(2, 1));
    ASSERT_TRUE(block && templateCoin);
    block->OnHit(engine::Vector3::Down(), player, nullptr);
    templateCoin->OnHit(engine::Vector3::Zero(), player, nullptr);
    game::WorldObject* fill = section->InstantiateFromTemplate("Cube", {index, 2, 3});
    ASSERT_NE(fill, nullptr);
    std::vector<engine::Ref<game::Coin>> placedCoins;
    for (game::Coin* c : section->Owner().GetComponentsInChildren<game::Coin>(true)) {
        // Coins other than the template's were put in by the world, so they are expected in the
        // pool after the cull, not in the stored copy.
        if (c != templateCoin) placedCoins.emplace_back(c);
    }
    Frames(40);  // the collected coin's half second
    EXPECT_FALSE(templateCoin->Owner().ActiveSelf());
    // A template coin has to stay under its section even when collected; a copy that had lost it
    // could not be restored whole.
    EXPECT_TRUE(templateCoin->Owner().IsChildOf(&section->Owner())) << "it stays with its section";

    engine::Ref<game::TileMap> copy = section;
    // Counted before the cull, so that the one block added above shows up as exactly one more.
    const size_t idleCubes = pool->IdleCount("Cube");
    // Far enough for sections 0 and 1 to go, not for the stream to need a new one.
    MoveTo(-30);
    // With the camera at -30 the upper margin is -23.6. Section 1 ends at -12, 11.6 above it, and
    // goes; section 2 ends at -18, 5.6 above it, and stays.
    Frames(1);
    // The culled section is still alive, which the checks through the plain pointers below depend
    // on.
    ASSERT_TRUE(copy);
    EXPECT_EQ(world->GetSection(index), nullptr);
    EXPECT_GE(world->IdleSectionCount(), 1);
    EXPECT_EQ(section->Index, -1);
    EXPECT_FALSE(section->Initialized);
    EXPECT_FALSE(block->Broken());
    EXPECT_TRUE(block->Owner().ActiveSelf());
    EXPECT_TRUE(block->GetCollider()->Enabled());
    EXPECT_TRUE(block->Enabled());
    EXPECT_FALSE(templateCoin->Broken());
    EXPECT_TRUE(templateCoin->Owner().ActiveSelf());
    EXPECT_EQ(fill->Owner().Parent(), pool->PooledObjects.Get()) << "the fill goes back to the pool";
    EXPECT_FALSE(fill->Owner().ActiveSelf());
    EXPECT_EQ(pool->IdleCount("Cube"), static_cast<int>(idleCubes) + 1);
    for (const auto& c : placedCoins) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Owner().Parent(), pool->PooledObjects.Get());
    }

    // Streaming takes the copy again.
    MoveTo(-90);
    Frames(3);
    // The first load used numbers up to 11, so a higher one shows that the stored copy was placed
    // anew.
    EXPECT_GT(section->Index, 11);
    EXPECT_TRUE(world->GetSection(section->Index));

    // The pooled block comes back whole the next time a cell needs one.
    game::TileMap* live = world->Sections.back().Get();
    game::WorldObject* again = nullptr;
    for (int y = 0; y < live->Rows && !again; ++y) {
        // The outer columns hold the walls, so the search for an empty cell keeps to the inner
        // ones and stops at the first block it gets.
        for (int x = 1; x < live->Columns - 1 && !again; ++x) {
            if (!live->TileMatrix.Get(x, y))
                again = live->InstantiateFromTemplate("Cube", {live->Index, x, y});
        }
    }
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, fill) << "the same block, not a new one";
    EXPECT_TRUE(again->Owner().ActiveSelf());
    EXPECT_EQ(again->Owner().Parent(), live->TilesParent.Get());
}

TEST_F(WorldStreamingTest, ACopyWithAPieceMovedAwayIsNotReused) {
    ReadyWorld(20);
    Frames(1);
    game::TileMap* top = world->Sections[1].Get();
    game::TileMap* below = world->Sections[5].Get();
    game::WorldObject* wanderer = top->TileMatrix.Get(1, 0);
    // From here the block belongs to section 5, and section 1 lacks a piece of its template.
    wanderer->MoveCoord({below->Index, 1, 1});
    ASSERT_TRUE(wanderer->Owner().IsChildOf(&below->Owner()));
    engine::Ref<game::TileMap> gone = top;
    // At -40 the upper margin is -33.6: section 1, ending at -12, is culled, while section 5, from
    // -30 to -36, stays live and keeps the moved block alive.
    MoveTo(-40);
    Frames(3);
    EXPECT_FALSE(gone) << "destroyed rather than reused with a hole";
    EXPECT_TRUE(wanderer->IsAlive());
}

// By distance alone section 3 would go as well, since it ends at -24 and the view at -60 starts at
// -52. The chicken's coordinate holds it, so the cull takes sections 0 to 2 and counts section 2's
// enemies on the way. One of the three counts: the broken one and the one switched off do not.
TEST_F(WorldStreamingTest, CullingStopsAboveTheChickensSectionAndCountsTheEnemiesLeft) {
    ReadyWorld(20);
    // Enemies of section 2: one alive, one broken, one switched off.
    game::TileMap* second = world->Sections[2].Get();
    auto enemy = [&](bool broken, bool on) {
        engine::Object* o = Make("Enemy", second->TilesParent.Get());
        auto* e = o->AddComponent<game::Enemy>();
        e->Breakable = o->AddComponent<game::Breakable>();
        if (broken) e->Breakable->Break(engine::Vector3::Zero(), nullptr);
        o->SetActive(on);
    };
    enemy(false, true);
    enemy(true, true);
    enemy(false, false);

    auto* chicken = Make("Chicken")->AddComponent<game::WorldObject>();
    chicken->Breakable = chicken->Owner().AddComponent<game::Breakable>();
    // Culling goes by the section number in this coordinate; the chicken is not put into any grid.
    chicken->Coord = {3, 2, 2};
    host->Chicken = testsupport::Answer(chicken);
    MoveTo(-60);
    Frames(2);
    EXPECT_EQ(world->Sections.front()->Index, 3);
    EXPECT_EQ(host->EnemiesLeftAliveInLevel, 1);

    // A broken chicken no longer holds the stack.
    chicken->Breakable->Break(engine::Vector3::Zero(), nullptr);
    Frames(2);
    EXPECT_GT(world->Sections.front()->Index, 3);
}

}  // namespace
