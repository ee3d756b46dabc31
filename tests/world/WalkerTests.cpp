/*
 * Drives walkers through small maps drawn as text and checks where they end up, how fast they fall
 * and what they report to their object. Build turns the rows into a section, the tests then give
 * orders or break ground, and frames run until the walker has acted on them. Results are read from
 * three places that have to agree: the object's Coord, the grid cell that holds it and its
 * position. Coordinates are section, column and row, with rows counted downwards, so a falling
 * object has a negative y velocity.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "objects/Chicken.h"
#include "player/DiggerFixture.h"
#include "world/Coin.h"

using engine::Vector3;
using game::Coord;

namespace {

// A walking object that remembers what its walker told it.
class Probe : public game::WorldObject {
public:
    int grounded = 0;
    int stoppedBeforeFall = 0;
    std::vector<game::WorldObject*> blockers;
    std::vector<Vector3> blockedDirections;
    float xWhenBlocked = 0;
    void OnGrounded() override { ++grounded; }
    void StoppedBeforeFall() override { ++stoppedBeforeFall; }
    // The position is taken inside the callback, so a test can tell where the object stood when
    // the blocker was reported, not just where it came to rest. Blockers and directions are
    // appended together and share an index.
    bool OnMoveTo(const Vector3& direction, game::WorldObject* wo) override {
        blockers.push_back(wo);
        blockedDirections.push_back(direction);
        xWhenBlocked = Owner().Position().x;
        return false;
    }
};

// Ground that counts who steps on it.
class Pad : public game::WorldObject {
public:
    int steps = 0;
    void OnSteppedOn(game::WorldObject*) override { ++steps; }
};

class WalkerTest : public playertest::DiggerWorldTest {
protected:
    // The map characters are looked up in this table, so the new kinds have to be entered before a
    // test calls Build.
    WalkerTest() {
        legend['p'] = playertest::Walking<Probe>("Probe");
        legend['_'] = playertest::Kind<Pad>("Pad", true, true);
        legend['k'] = playertest::Walking<game::Chicken>("Chicken");
    }
    Probe* ProbeAt(Coord c) { return At<Probe>(c); }
    Vector3 Centre(Coord c) const { return world->GetPositionFromCoord(c); }
    // The cell must hold an object with a Breakable, since neither pointer is checked.
    void BreakAt(Coord c) { At(c)->Breakable->Break(Vector3::Zero(), nullptr); }
};

TEST_F(WalkerTest, LosingGroundFallsAtFourUnitsASecondSpeedsUpToFortyAndLands) {
    std::vector<std::string> rows{"#p#", "#o#"};
    rows.insert(rows.end(), 180, "#.#");
    rows.push_back("#_#");
    game::TileMap* s = Build(rows);
    // There are 183 rows, so the pad lies in row 182 and the object should come to rest in row
    // 181. The long shaft gives the fall room to reach its top speed.
    const int bottom = static_cast<int>(rows.size()) - 1;
    Probe* probe = ProbeAt({s->Index, 1, 0});
    game::Walker* walker = probe->Walker.Get();
    Frames(2);  // landed, and at rest
    ASSERT_TRUE(walker->IsGrounded);
    EXPECT_EQ(probe->grounded, 1);

    BreakAt({s->Index, 1, 1});
    Frames(1);
    EXPECT_FALSE(walker->IsGrounded);
    EXPECT_FLOAT_EQ(walker->Velocity.y, -4) << "the fall starts at its slowest speed";
    float fastest = 0;
    // The frame limit ends the loop if the object does not land; the checks on its cell and on the
    // second grounding then fail instead of the test hanging.
    while (!walker->IsGrounded && engine::Time::FrameCount() < 1000) {
        Frames(1);
        fastest = std::min(fastest, walker->Velocity.y);
        // The cell claimed always lies under the object, one row at a time.
        ASSERT_LE(std::abs(probe->Owner().Position().y - Centre(probe->Coord).y), 0.5f + 0.7f);
    }
    EXPECT_FLOAT_EQ(fastest, -40);
    EXPECT_EQ(probe->Coord, Coord(s->Index, 1, bottom - 1));
    // The new cell must hold the object and the old one must be free, or later lookups would find
    // it twice or not at all.
    EXPECT_EQ(At(probe->Coord), probe);
    EXPECT_EQ(At(Coord(s->Index, 1, 0)), nullptr);
    EXPECT_EQ(probe->Owner().Position(), Centre(probe->Coord))
        << "a cell-tall box rests on the cell's centre";
    EXPECT_EQ(probe->grounded, 2);
    EXPECT_GE(At<Pad>({s->Index, 1, bottom})->steps, 1);
}

// After one frame the jump speed of 5 has become MinFallVelocity in both rounds: -4 turns the
// object downwards at once, while 2 leaves it rising more slowly.
TEST_F(WalkerTest, AnUpwardSpeedIsCutToTheFallSpeedUnlessThatIsPositive) {
    for (float minFall : {-4.0f, 2.0f}) {
        game::TileMap* s = Build({"#.#", "#p#", "#o#"});
        game::Walker* walker = ProbeAt({s->Index, 1, 1})->Walker.Get();
        walker->MinFallVelocity = minFall;
        Frames(1);
        walker->Jump(5);
        Frames(1);
        EXPECT_FLOAT_EQ(walker->Velocity.y, minFall);
    }
}

TEST_F(WalkerTest, WithTheParachuteAFallGlidesDiagonallyIntoTheNextColumns) {
    std::vector<std::string> rows{"#p..#", "#o..#"};
    rows.insert(rows.end(), 6, "#...#");
    rows.push_back("#ooo#");
    game::TileMap* s = Build(rows);
    Probe* probe = ProbeAt({s->Index, 1, 0});
    game::Walker* walker = probe->Walker.Get();
    walker->AirControl = true;
    Frames(1);
    BreakAt({s->Index, 1, 1});
    // The order to move is given before the first frame of the fall, so the glide starts with a
    // direction. Starting from column 1, the path should then read 1, 2, 3 and end at the wall in
    // column 4.
    walker->Move(Vector3::Right());
    Frames(1);
    ASSERT_FALSE(walker->IsGrounded);
    std::vector<int> columns{1};
    float fastest = 0;
    bool between = false;
    for (int i = 0; i < 200 && !walker->IsGrounded; ++i) {
        Frames(1);
        fastest = std::min(fastest, walker->Velocity.y);
        if (probe->Coord.x != columns.back()) columns.push_back(probe->Coord.x);
        const float x = probe->Owner().Position().x;
        // Counts only positions more than 0.1 away from both column centres, so an object that
        // jumped from one centre to the next would not pass.
        between = between || (x > Centre({s->Index, 1, 0}).x + 0.1f && x < Centre({s->Index, 2, 0}).x - 0.1f);
    }
    EXPECT_GE(fastest, -8.0f) << "never faster than the parachute's fall";
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 3})) << "one column per row until the wall";
    EXPECT_TRUE(between) << "it eases across rather than jumping";
    EXPECT_NEAR(probe->Owner().Position().x, Centre(probe->Coord).x, 1e-3);
}

TEST_F(WalkerTest, ARefusedStepEasesBackToTheCentreBeforeReportingTheBlocker) {
    game::TileMap* s = Build({"#pX#", "#oo#"});
    Probe* probe = ProbeAt({s->Index, 1, 0});
    game::Walker* walker = probe->Walker.Get();
    Frames(1);
    const Vector3 centre = Centre(probe->Coord);
    // An offset of 0.3 is less than half a cell, so the object still belongs to its own cell but
    // has a way to go back. The block in column 2 refuses the step, and three frames are too few
    // to finish the return.
    probe->Owner().SetPosition(centre + Vector3(0.3f, 0, 0));
    walker->Move(Vector3::Right());
    Frames(3);
    EXPECT_TRUE(probe->blockers.empty()) << "not while easing back";
    EXPECT_TRUE(walker->CurrentTrajectory().Active());
    EXPECT_LT(probe->Owner().Position().x, centre.x + 0.3f);
    Seconds(0.5f);
    ASSERT_EQ(probe->blockers.size(), 1u);
    EXPECT_EQ(probe->blockers[0], At(Coord(s->Index, 2, 0)));
    EXPECT_EQ(probe->blockedDirections[0], Vector3::Right());
    EXPECT_NEAR(probe->xWhenBlocked, centre.x, 0.02f);
    EXPECT_EQ(probe->Owner().Position(), centre);
    EXPECT_EQ(walker->Direction, Vector3::Zero());
    EXPECT_EQ(probe->Coord, Coord(s->Index, 1, 0));
}

TEST_F(WalkerTest, AStepOffTheGridIsRefusedAndTheObjectKeepsItsCell) {
    game::TileMap* s = Build({"p..", "ooo"});
    Probe* probe = ProbeAt({s->Index, 0, 0});
    Frames(2);
    // Placing and landing may have logged something, so the log is emptied here and the count
    // below covers the step alone.
    log.Clear();
    probe->Walker->Move(Vector3::Left());
    Seconds(1);
    EXPECT_EQ(probe->Coord, Coord(s->Index, 0, 0));
    EXPECT_EQ(At(probe->Coord), probe);
    EXPECT_EQ(probe->Owner().Position(), Centre(probe->Coord));
    EXPECT_TRUE(probe->blockers.empty()) << "no object refused it";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(WalkerTest, StopBeforeFallStopsAtTheEdgeAndReportsItOnceSettled) {
    game::TileMap* s = Build({"#p..#", "#oo.#", "#ooo#"});
    Probe* probe = ProbeAt({s->Index, 1, 0});
    game::Walker* walker = probe->Walker.Get();
    walker->StopBeforeFall = true;
    Frames(1);
    // Column 2 still has ground and column 3 has none, so one step is taken and the next is
    // withheld. That ends in StoppedBeforeFall rather than OnMoveTo, because an empty cell has no
    // object to name as a blocker.
    walker->Move(Vector3::Right());
    Seconds(1);
    EXPECT_EQ(probe->Coord, Coord(s->Index, 2, 0)) << "one cell, to the edge";
    EXPECT_EQ(probe->stoppedBeforeFall, 1);
    EXPECT_TRUE(probe->blockers.empty()) << "no object refused the step";
    EXPECT_EQ(probe->Owner().Position(), Centre(probe->Coord));
    EXPECT_TRUE(walker->IsGrounded);
}

TEST_F(WalkerTest, AnEnemyOnACrackedBlockDoesNotWalkButTheCharacterDoes) {
    game::TileMap* s = Build({"#e.#", "#co#", "#...#", "#ooo#"});
    game::Enemy* foe = At<game::Enemy>({s->Index, 1, 0});
    Frames(1);
    foe->Walker->Move(Vector3::Right());
    // The digger below gets the same 0.3 s and reaches the next column in it, so the enemy's
    // unchanged cell is not a matter of too little time.
    Seconds(0.3f);
    EXPECT_EQ(foe->Coord, Coord(s->Index, 1, 0));

    game::TileMap* t = Build({"#..#", "#co#"});
    game::Digger* digger = Spawn({t->Index, 1, 0});
    Frames(1);
    digger->MoveRight();
    Seconds(0.3f);
    EXPECT_EQ(digger->Coord, Coord(t->Index, 2, 0));
}

TEST_F(WalkerTest, ASlipperyBlockKeepsTheObjectSlidingWhatever) {
    game::TileMap* s = Build({"#p...#", "#oooo#"});
    for (int x = 1; x <= 4; ++x)
        At({s->Index, x, 1})->Slippery = true;
    Probe* probe = ProbeAt({s->Index, 1, 0});
    game::Walker* walker = probe->Walker.Get();
    Frames(2);
    walker->Move(Vector3::Right());
    Frames(3);
    ASSERT_TRUE(walker->Moving());
    // Neither the stop nor the opposite order may change the direction while the object slides. It
    // started in column 1 and goes on to column 4, the last one before the wall.
    walker->Stop();
    walker->Move(Vector3::Left());
    EXPECT_EQ(walker->Direction, Vector3::Right());
    Seconds(2);
    EXPECT_EQ(probe->Coord, Coord(s->Index, 4, 0)) << "slid on to the wall";
}

TEST_F(WalkerTest, OnlyEnemiesFallingUnseenIntoALoadingSectionBreak) {
    engine::Object* cameraObject = Make("GameCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5);
    camera->SetAspect(0.6f);
    cameraObject->SetPosition({0, 500, -10});  // far above: nothing below is on screen
    worldHost->GameCamera = testsupport::Answer(camera);

    Build({"#...#"});
    game::TileMap* loading = Build({"#ek.#", "#ooo#", "#...#", "#...#", "#ooo#"});
    // The flag has to be set before the ground breaks, since the fall is what brings it into play.
    // All three objects then drop from row 0 to row 3 under the same conditions, and only their
    // kinds differ.
    loading->IsLoadingSection = true;
    game::Digger* digger = Spawn({loading->Index, 3, 0});
    auto* foe = At<game::Enemy>({loading->Index, 1, 0});
    auto* chicken = At<game::Chicken>({loading->Index, 2, 0});
    Seconds(0.6f);
    for (int x = 1; x <= 3; ++x)
        BreakAt({loading->Index, x, 1});
    Seconds(1);

    EXPECT_TRUE(foe->Broken());
    EXPECT_FALSE(chicken->Broken());
    EXPECT_EQ(chicken->Coord, Coord(loading->Index, 2, 3));
    // The character is never taken out of play unseen: it lands, alive, and can go on.
    EXPECT_FALSE(digger->Broken());
    EXPECT_FALSE(digger->IsDead);
    EXPECT_EQ(digger->Coord, Coord(loading->Index, 3, 3));
    EXPECT_EQ(At(digger->Coord), digger);
}

TEST_F(WalkerTest, AFreshlyPlacedObjectSinksThroughEmptyCellsCoinsAndEnemies) {
    game::TileMap* s = Build({"#p#", "#.#", "#e#", "#$#", "#o#", "#.#"});
    // The probe was drawn in row 0 and is looked up in row 3 before the test runs a frame of its
    // own, so sinking belongs to placement and not to walking. It passes the empty cell, the enemy
    // and the coin, and stops above the block in row 4.
    Probe* probe = At<Probe>({s->Index, 1, 3});
    ASSERT_NE(probe, nullptr) << "sank three cells onto the block";
    EXPECT_EQ(probe->Coins, 1) << "with the coin's value";
    EXPECT_EQ(probe->Owner().Position(), Centre(probe->Coord));
    EXPECT_EQ(At(Coord(s->Index, 1, 0)), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<game::Enemy>(true).empty()) << "the enemy under it is gone";
    EXPECT_TRUE(engine::FindObjectsOfType<game::Coin>(true).empty());
}

}  // namespace
