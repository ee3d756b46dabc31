/*
 * Checks how a chicken joins the character, follows it, hops, dies and drops back into view. Each
 * test builds a section, spawns the character, lets a frame pass and only then hatches the
 * chicken, because its place is chosen around the character. After that the character is moved by
 * hand or the chicken is struck, and the outcome is read from its cell, its broken state and the
 * saved item. That item lives in one shared save, so it has to be switched on again before each
 * scenario that depends on it.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "objects/Chicken.h"
#include "player/DiggerFixture.h"

using engine::Vector3;
using game::Coord;

namespace {

class ChickenTest : public playertest::DiggerWorldTest {
protected:
    ChickenTest() {
        game::SaveGame::Instance().SetItemActive("Chicken", true);
        world->Ready = true;
    }

    // A chicken made as the game makes it: beside the character, if there is room.
    game::Chicken* Hatch() {
        // The mesh child is created and assigned before Initialize runs. Taking the first child
        // works as long as the prefab brings no children of its own.
        engine::Object* o = engine::Instantiate(chickenPrefab);
        engine::Object::Create("Mesh", o);
        auto* chicken = o->GetComponent<game::Chicken>();
        chicken->Mesh = o->Children().front();
        chicken->Initialize();
        return chicken;
    }
    // Puts the character into a cell by hand, as its moves would; its own walker stays off.
    void Go(game::Digger* d, Coord c) {
        // With the walker on, it would go on moving the character itself. The old cell is given up
        // before Coord changes, then the new one is taken through the world. The pause at the end
        // gives the chicken time to react to each cell in turn.
        d->Walker->SetEnabled(false);
        d->RemoveCoord();
        d->Coord = c;
        d->SetPosition(world->GetPositionFromCoord(c));
        world->Move(d, c);
        Seconds(0.6f);
    }

    engine::PrefabRef chickenPrefab = playertest::Walking<game::Chicken>("Chicken");
};

TEST_F(ChickenTest, TakesTheFirstFreeCellOfLeftRightAndAboveAndNeverFollowsWhenWalledIn) {
    struct Case {
        std::vector<std::string> rows;
        bool active;
        Coord cell;  // where it stands, in the section
    };
    // The cases close one more side each time: left free gives (1, 1), left blocked gives (3, 1),
    // both blocked gives (2, 0), and with the cell above filled too there is no place. Only the
    // column and row of the expected cell are read; the section comes from the one just built.
    const Case cases[] = {
        {{"#...#", "#.P.#", "#ooo#"}, true, {0, 1, 1}},
        {{"#...#", "#oP.#", "#ooo#"}, true, {0, 3, 1}},
        {{"#...#", "#oPo#", "#ooo#"}, true, {0, 2, 0}},
        {{"#.o.#", "#oPo#", "#ooo#"}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = c.rows;
        // The P only tells where the character goes: its column is read, the cell is built empty,
        // and the character is spawned there.
        const int x = static_cast<int>(rows[1].find('P'));
        rows[1][x] = '.';
        game::TileMap* s = Build(rows);
        game::Digger* d = Spawn({s->Index, x, 1});
        Frames(1);
        game::Chicken* chicken = Hatch();
        EXPECT_EQ(chicken->Active(), c.active) << rows[0];
        if (c.active) {
            EXPECT_EQ(chicken->Coord, Coord(s->Index, c.cell.x, c.cell.y)) << rows[0];
            EXPECT_EQ(At({s->Index, c.cell.x, c.cell.y}), chicken);
        }
        // Sets the character going so that a following chicken would have something to record;
        // only then does an empty trail prove that the inactive one ignores it.
        d->Walker->Move(Vector3::Right());
        Seconds(1);
        if (!c.active) {
            EXPECT_TRUE(chicken->Trail().empty()) << "it records nothing";
        }
        // Both must go before the next case, which puts a new pair into the same world.
        engine::Destroy(&chicken->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

TEST_F(ChickenTest, FollowsColumnByColumnAndFallsIntoTheShaftTheCharacterFellInto) {
    game::TileMap* s = Build({"#......#", "#oo.ooo#", "#oo...o#", "#oooooo#"});
    game::Digger* d = Spawn({s->Index, 2, 0});
    Frames(1);
    game::Chicken* chicken = Hatch();
    ASSERT_EQ(chicken->Coord, Coord(s->Index, 1, 0));
    // Along the top, down the shaft and along the tunnel.
    for (Coord c : {Coord(3, 0), Coord(3, 1), Coord(3, 2), Coord(4, 2), Coord(5, 2)})
        Go(d, {s->Index, c.x, c.y});
    Seconds(3);
    EXPECT_EQ(chicken->Coord.y, 2) << "it did not walk over the shaft";
    // The exact column is left open, since the chicken trails behind; column 3 is the foot of the
    // shaft, and anything further right is in the tunnel.
    EXPECT_GE(chicken->Coord.x, 3);
    EXPECT_FALSE(chicken->Broken());
}

TEST_F(ChickenTest, TheCharactersUpwardStrikeMakesAGroundedChickenHopAndNothingElse) {
    game::TileMap* s = Build({"#...#", "#.P.#", "#ooo#"});
    game::Digger* d = Spawn({s->Index, 2, 1});
    Frames(1);
    game::Chicken* chicken = Hatch();
    Seconds(0.5f);
    ASSERT_TRUE(chicken->Walker->IsGrounded);
    // The sideways strike has to come first, while the chicken still stands on the ground, because
    // the upward one lifts it off.
    chicken->OnHit(Vector3::Left(), d, nullptr);
    EXPECT_TRUE(chicken->Walker->IsGrounded) << "a sideways strike does nothing";
    chicken->OnHit(Vector3::Up(), d, nullptr);
    EXPECT_FALSE(chicken->Walker->IsGrounded);
    const float rising = chicken->Walker->Velocity.y;
    EXPECT_FLOAT_EQ(rising, chicken->JumpVelocity);
    // Overwrites the speed with a value of its own, so that a second hop would show by setting
    // JumpVelocity again. No frame runs in between, so gravity cannot change the number either.
    chicken->Walker->Velocity.y = 1;
    chicken->OnHit(Vector3::Up(), d, nullptr);
    EXPECT_FLOAT_EQ(chicken->Walker->Velocity.y, 1) << "no second hop in the air";
    EXPECT_FALSE(chicken->Broken()) << "the character never hurts it";
    EXPECT_TRUE(game::SaveGame::Instance().ItemActive("Chicken"));
}

TEST_F(ChickenTest, AnyOtherBlowKillsItAndClearsTheItemButBeingLeftBehindDoesNot) {
    struct Case {
        int rowsAhead;
        bool struck;
        bool broken;
        bool itemKept;
    };
    // The first two cases sit on either side of the limit: 20 rows behind the chicken lives, 21
    // rows behind it is gone but the item stays. In the third the character is only 2 rows away,
    // so the blow alone explains the loss of both.
    for (const Case c :
         {Case{20, false, false, true}, Case{21, false, true, true}, Case{2, true, true, false}}) {
        game::SaveGame::Instance().SetItemActive("Chicken", true);
        game::TileMap* s = Build({"#...#", "#ooo#"});
        std::vector<std::string> rows(25, "#...#");
        rows.back() = "#ooo#";
        Build(rows);
        game::Digger* d = Spawn({s->Index, 2, 0});
        Frames(1);
        game::Chicken* chicken = Hatch();
        ASSERT_EQ(chicken->Coord, Coord(s->Index, 1, 0));
        d->Walker->SetEnabled(false);
        d->RemoveCoord();
        // Only the cell changes, not the position, so the distance is judged in rows. The first
        // section has two rows, so 20 rows ahead becomes row 18 of the long section below it.
        d->Coord = world->NormalizeCoord(chicken->Coord + Coord(0, c.rowsAhead));
        // The hitter is the earth under the chicken, which stands for anyone but the character.
        if (c.struck) chicken->OnHit(Vector3::Right(), At({s->Index, 1, 1}), nullptr);
        Seconds(0.5f);
        EXPECT_EQ(chicken->Broken(), c.broken) << c.rowsAhead;
        EXPECT_EQ(game::SaveGame::Instance().ItemActive("Chicken"), c.itemKept) << c.rowsAhead;
        engine::Destroy(&chicken->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

// Fallen unseen into a loading section, it drops in again from the top of the view, but never into a
// cell that holds a block.
TEST_F(ChickenTest, DropsInFromTheTopOfTheViewOnlyIntoAFreeCell) {
    for (bool blocked : {false, true}) {
        std::vector<std::string> rows(14, "#...#");
        // The floor in row 2 holds the chicken in row 1, so it cannot reach row 7 by falling; only
        // the drop from the top of the view can bring it there.
        rows[2] = "#ooo#";
        rows[13] = "#ooo#";
        if (blocked) rows[7] = "#ooo#";
        game::TileMap* s = Build(rows);
        s->IsLoadingSection = true;
        game::Digger* d = Spawn({s->Index, 2, 1});
        Frames(1);
        game::Chicken* chicken = Hatch();
        ASSERT_EQ(chicken->Coord.y, 1);
        // The character far below, the view around it: the chicken is above the top edge.
        d->Walker->SetEnabled(false);
        d->RemoveCoord();
        d->Coord = Coord(s->Index, 2, 12);
        d->SetPosition(world->GetPositionFromCoord(d->Coord));
        engine::Object* eye = Make("Camera");
        auto* camera = eye->AddComponent<engine::Camera>();
        // The orthographic size is half the height of the view. Centred on row 10 with cells one
        // unit high, the view ends 2.5 units up, on the border of rows 7 and 8, which is why the
        // blocked case fills row 7.
        camera->SetOrthographicSize(2.5f);
        const Vector3 centre = world->GetPositionFromCoord({s->Index, 2, 10});
        eye->SetPosition({centre.x, centre.y, -10});
        worldHost->GameCamera = [camera] { return camera; };
        game::WorldObject* block = At({s->Index, chicken->Coord.x, 7});
        Frames(1);
        if (blocked) {
            EXPECT_EQ(chicken->Coord.y, 1) << "it stays where it was";
            EXPECT_EQ(At({s->Index, chicken->Coord.x, 7}), block) << "the block keeps its cell";
            EXPECT_TRUE(block->Owner().ActiveSelf());
        } else {
            EXPECT_NEAR(chicken->Coord.y, 7, 1) << "dropped in at the top of the view";
            // World height grows upwards while rows count downwards, so a greater y means above
            // row 8.
            EXPECT_GT(chicken->Position().y, world->GetPositionFromCoord({s->Index, 2, 8}).y);
        }
        // The host's function holds a plain pointer to the camera, so it is replaced before the
        // camera's object is destroyed; otherwise the next frame could use a dead camera.
        worldHost->GameCamera = [] { return static_cast<engine::Camera*>(nullptr); };
        engine::Destroy(eye);
        engine::Destroy(&chicken->Owner());
        engine::Destroy(&d->Owner());
        Frames(1);
    }
}

}  // namespace
