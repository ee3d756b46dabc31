/*
 * Follows coins from their placement in a section, through collection by touch, step, blow or
 * magnet, to their return to the pool. A collected coin pays and leaves the grid at once but goes
 * back to the pool only half a second later, and much of the testing is about that gap, in which
 * nothing may be paid or released twice. Coins are normally put into a section before it goes
 * live; those added afterwards are entered into the grid by hand.
 */
#include <gtest/gtest.h>

#include "content/BlockKinds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Pool.h"
#include "objects/CoinMagnet.h"
#include "world/Breakable.h"
#include "world/Coin.h"
#include "world/WorldFixture.h"
#include "world/WorldHost.h"

using engine::Vector3;
using game::Coord;

namespace {

class CoinTest : public worldtest::WorldTest {
protected:
    CoinTest() {
        pool = Make("Pool")->AddComponent<game::Pool>();
        // Warmed up with no coins, so that the idle count later shows just the coins that were
        // handed back.
        pool->WarmUp(game::Coin::PoolKey, coinCube, 0);
        host = Make("Game")->AddComponent<game::WorldHost>();
        engine::Object* body = Make("Digger");
        // Parked far from the sections, so that it touches nothing until a test moves it onto a
        // coin.
        body->SetPosition({50, 50, 0});
        digger = body->AddComponent<game::WorldObject>();
        // Kinematic, so that gravity and contacts leave the body exactly where a test puts it.
        body->AddComponent<engine::Rigidbody>()->IsKinematic = true;
        body->AddComponent<engine::BoxCollider>()->Size = {0.8f, 0.8f, 1};
        // Makes this object the one the host names as the player, which decides whose coins count
        // as grabbed.
        host->Player = testsupport::Answer(digger);
        enemy = Make("Enemy")->AddComponent<game::WorldObject>();
    }
    // Live sections of 5 x 4 cells, switched on.
    std::vector<game::TileMap*> Sections(int count) {
        std::vector<game::TileMap*> out;
        for (int i = 0; i < count; ++i) {
            game::TileMap* s = MakeSection(5, 4);
            // Mirroring is ruled out, as it would swap the columns the tests name: in a section of
            // five, column 1 would become column 3.
            s->Flippable = false;
            out.push_back(s);
        }
        return out;
    }
    // Places the sections from top to bottom in the order given, so the second lies under the
    // first.
    void Live(const std::vector<game::TileMap*>& sections) {
        for (game::TileMap* s : sections) {
            Place(s);
            s->Owner().SetActive(true);
        }
    }
    game::Coin* PutCoin(game::TileMap* s, int x, int y) {
        return dynamic_cast<game::Coin*>(Put(s, coinCube, x, y));
    }
    // Both conditions are needed: a coin that is merely hidden, or merely moved under the pool,
    // has not been fully returned.
    bool Pooled(const game::Coin* c) const {
        return c->Owner().Parent() == pool->PooledObjects.Get() && !c->Owner().ActiveSelf();
    }

    engine::PrefabRef coinCube = game::MakeBlock(*game::FindBlockKind("CoinCube"));
    game::Pool* pool = nullptr;
    game::WorldHost* host = nullptr;
    game::WorldObject* digger = nullptr;
    game::WorldObject* enemy = nullptr;
};

TEST_F(CoinTest, ATouchCollectsTheCoinOnceAndThePoolHasItBackHalfASecondLater) {
    auto sections = Sections(1);
    game::Coin* placed = PutCoin(sections[0], 2, 1);
    Live(sections);
    Frames(1);
    digger->Owner().SetPosition(placed->Owner().Position());
    Frames(1);
    EXPECT_TRUE(placed->Broken());
    EXPECT_EQ(digger->Coins, 1);
    EXPECT_EQ(host->CoinsGrabbed, 1);
    EXPECT_EQ(sections[0]->TileMatrix.Get(2, 1), nullptr);

    // Touched again: out of the grid and without collision, it counts no more.
    digger->Owner().SetPosition({50, 50, 0});
    // A frame spent away from the coin ends the first contact, so that coming back is a new touch
    // and not the old one going on.
    Frames(1);
    digger->Owner().SetPosition(placed->Owner().Position());
    // At 60 frames a second the delay is 30 frames. By now 21 have passed since the coin was
    // collected, which is too early; the ten further down make 31.
    Frames(20);
    EXPECT_EQ(digger->Coins, 1);
    EXPECT_EQ(host->CoinsGrabbed, 1);
    EXPECT_FALSE(Pooled(placed));
    Frames(10);
    EXPECT_TRUE(Pooled(placed));
    EXPECT_EQ(pool->IdleCount(game::Coin::PoolKey), 1);
}

TEST_F(CoinTest, TheCoinsGoToWhoeverCollectsItAndOnlyThePlayersCount) {
    auto sections = Sections(1);
    Live(sections);
    struct Case {
        const char* name;
        bool stepped;
        game::WorldObject* who;
        int grabbed;
    } cases[] = {
        {"stepped on by an enemy", true, enemy, 0},
        {"struck by an enemy", false, enemy, 0},
        {"stepped on by the character", true, digger, 1},
    };
    int x = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because the enemy appears twice and would otherwise hold two
        // coins the second time.
        host->CoinsGrabbed = 0;
        c.who->Coins = 0;
        game::Coin* placed = PutCoin(sections[0], x, 1);
        // The section is already live, so the coin is entered into the grid and told its cell by
        // hand. The column moves on with each case, from 1 to 3, so that no two coins share a
        // cell.
        sections[0]->TileMatrix.Set(x, 1, placed);
        placed->Coord = {sections[0]->Index, x++, 1};
        if (c.stepped) {
            placed->OnSteppedOn(c.who);
        } else {
            placed->OnHit(Vector3::Left(), c.who, nullptr);
        }
        EXPECT_TRUE(placed->Broken());
        EXPECT_EQ(c.who->Coins, 1);
        EXPECT_EQ(host->CoinsGrabbed, c.grabbed);
    }
}

TEST_F(CoinTest, TwoBlowsBeforeThePoolTakesItBackPayAndFreeOnce) {
    auto sections = Sections(1);
    game::Coin* placed = PutCoin(sections[0], 2, 1);
    Live(sections);
    // Both blows land with no frame between them, while the coin is already broken but not yet in
    // the pool.
    placed->OnHit(Vector3::Zero(), digger, nullptr);
    placed->OnHit(Vector3::Zero(), digger, nullptr);
    EXPECT_EQ(digger->Coins, 1);
    EXPECT_EQ(host->CoinsGrabbed, 1);
    Frames(31);
    ASSERT_TRUE(Pooled(placed));
    EXPECT_EQ(pool->IdleCount(game::Coin::PoolKey), 1);

    // Placed again at once, the way placed placement does it: no second release takes it away.
    ASSERT_EQ(pool->Alloc(game::Coin::PoolKey), &placed->Owner());
    placed->Breakable->Unbreak();
    placed->Owner().SetParent(&sections[0]->Owner());
    placed->MoveCoord({sections[0]->Index, 3, 2});
    // Switched on last, when it is whole again and already holds its new cell.
    placed->Owner().SetActive(true);
    // Waits out the full delay again, so that a release left over from the second blow would have
    // taken the coin away by now.
    Frames(31);
    EXPECT_EQ(placed->Owner().Parent(), &sections[0]->Owner());
    EXPECT_EQ(sections[0]->TileMatrix.Get(3, 2), placed);
    EXPECT_EQ(pool->IdleCount(game::Coin::PoolKey), 0);
}

TEST_F(CoinTest, TheMagnetTakesTheCoinsBesideAndAboveWhenTheCellChanges) {
    auto sections = Sections(2);
    game::Coin* left = PutCoin(sections[1], 1, 2);
    game::Coin* right = PutCoin(sections[1], 3, 2);
    game::Coin* up = PutCoin(sections[1], 2, 1);
    game::Coin* down = PutCoin(sections[1], 2, 3);
    game::Coin* aboveTheTopRow = PutCoin(sections[0], 1, 3);
    Live(sections);
    digger->Owner().AddComponent<game::CoinMagnet>();
    // The magnet works from the character's cell, so setting Coord is enough; the body stays
    // parked far away and cannot collect by touch.
    digger->Coord = {1, 2, 2};
    Frames(1);
    EXPECT_TRUE(left->Broken());
    EXPECT_TRUE(right->Broken());
    EXPECT_TRUE(up->Broken());
    EXPECT_FALSE(down->Broken()) << "the coin below is the character's to land on";
    EXPECT_EQ(digger->Coins, 3);

    // Standing still collects nothing more.
    game::Coin* late = PutCoin(sections[1], 3, 1);
    sections[1]->TileMatrix.Set(3, 1, late);
    late->Coord = {1, 3, 1};
    Frames(2);
    EXPECT_FALSE(late->Broken());

    // From the top row of a section, the cell above lies in the last row of the section above.
    digger->Coord = {1, 1, 0};
    Frames(1);
    EXPECT_TRUE(aboveTheTopRow->Broken());
    EXPECT_FALSE(late->Broken()) << "diagonal";
}

// Sections of different widths are centred on each other, so the column is shifted by half the
// difference: (9 - 5) / 2 = 2, and column 2 becomes 4. The coin in column 2 of the wide section
// would be taken if the column number were carried over unchanged.
TEST_F(CoinTest, TheMagnetReachesTheCoinRightAboveWhereTheSectionAboveIsWider) {
    game::TileMap* wide = MakeSection(9, 4);
    game::TileMap* narrow = MakeSection(5, 4);
    wide->Flippable = narrow->Flippable = false;
    // Column 2 of five lies under column 4 of nine.
    game::Coin* above = PutCoin(wide, 4, 3);
    game::Coin* beside = PutCoin(wide, 2, 3);
    Live({wide, narrow});
    digger->Owner().AddComponent<game::CoinMagnet>();
    digger->Coord = {narrow->Index, 2, 0};
    Frames(1);
    EXPECT_TRUE(above->Broken());
    EXPECT_FALSE(beside->Broken());
    EXPECT_EQ(digger->Coins, 1);
}

}  // namespace
